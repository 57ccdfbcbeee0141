// BriefLZ blocks: the block codec inside the data pack's compressed entries.
//
// A block stands alone: its first byte is a literal, then control bits come from 16-bit
// little-endian tag words (most significant bit first), each read only when a bit is needed
// and the previous word is used up. Bit 0 is a literal byte; bit 1 is a match of
// gamma(G1) + 2 bytes from ((gamma(G2) - 2) * 256 + byte + 1) bytes back. Matches never reach
// before the start of the block.
//
// The decoder checks every read and write: a corrupt block is an error, never a crash.
// The encoder writes exactly that bit format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Returned by BlzDecodeBlock and BlzEncodeBlock when they fail.
constexpr size_t kBlzError = static_cast<size_t>(-1);

// Decodes one block of exactly outSize bytes from in[0, inSize) into out. Returns outSize,
// or kBlzError when the block is truncated, refers before its start, or would run past
// outSize. *consumed (may be null) receives the input bytes used: the next block starts
// there. Up to two trailing bytes of a block may be left unread.
size_t BlzDecodeBlock(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                      size_t* consumed);

// Compression effort: 1 is fastest; up to 8 the encoder searches deeper and looks further
// ahead (lazy matching); 9 finds the cheapest parse of each block in bits. The default packs
// 8 KiB text blocks to about 0.47 of their size, faster than zlib's deflate at level 6.
constexpr int kBlzMinLevel = 1;
constexpr int kBlzMaxLevel = 9;
constexpr int kBlzDefaultLevel = 5;

// The largest block the encoder handles (offsets are kept in 32 bits).
constexpr size_t kBlzMaxBlockLength = size_t{1} << 30;

// The most bytes BlzEncodeBlock can write for an input of inSize bytes.
constexpr size_t BlzEncodeBound(size_t inSize) {
    return inSize + inSize / 8 + 8;
}

// Working memory of the encoder, kept between blocks so that packing many small blocks
// does not allocate for each one.
struct BlzEncoder {
    int Level = kBlzDefaultLevel;
    std::vector<uint32_t> Head;   // per hash: last position + 1, 0 = none
    std::vector<uint32_t> Chain;  // per position: previous position + 1 with the same hash
    // The cheapest parse (highest level): per position, its cost and the step reaching it.
    std::vector<uint32_t> Cost, StepLength, StepOffset, Path;
};

// Compresses in[0, inSize) as one block into out (room for BlzEncodeBound(inSize) bytes).
// Returns the number of bytes written, or kBlzError when the block is too long or out is
// too small.
size_t BlzEncodeBlock(BlzEncoder& encoder, const uint8_t* in, size_t inSize, uint8_t* out,
                      size_t outCapacity);
