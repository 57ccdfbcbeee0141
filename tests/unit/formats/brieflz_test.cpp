// The BriefLZ block codec: reference streams, round trips and corrupt blocks.
#include "assets/brieflz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brieflz_vectors.h"

namespace {

using blztest::Sample;
using blztest::Vector;

// Views a string's storage as the unsigned bytes the codec API takes; the pointer is valid only
// while s lives and stays unchanged.
const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Decodes one block into a buffer with guard bytes after it; fails the test if the decoder
// wrote past outSize.
size_t DecodeGuarded(const std::string& in, size_t outSize, std::string& out, size_t* used) {
    constexpr size_t kGuard = 64;
    // Every byte starts as 0xA5, so any guard byte that differs after the call shows a write at or
    // beyond outSize; only the 64 bytes past the block are checked.
    std::vector<uint8_t> buffer(outSize + kGuard, 0xA5);
    const size_t result = BlzDecodeBlock(Bytes(in), in.size(), buffer.data(), outSize, used);
    for (size_t i = outSize; i < buffer.size(); ++i) {
        if (buffer[i] != 0xA5) {
            ADD_FAILURE() << "decoder wrote " << (i - outSize) << " bytes past the block";
            break;
        }
    }
    // The first outSize bytes are copied out even when the decoder returned kBlzError, so callers
    // must check the result before trusting out.
    out.assign(reinterpret_cast<const char*>(buffer.data()), outSize);
    return result;
}

// Writes blocks token by token, without the encoder's judgement, so that tests can state
// blocks the encoder would never make.
class BlockBuilder {
  public:
    // The first byte of a block goes out as a bare literal with no flag bit; every later token
    // starts with a flag bit, 0 for a literal and 1 for a match.
    explicit BlockBuilder(char first) { bytes_.push_back(first); }

    BlockBuilder& Literal(char c) {
        Bit(0);
        bytes_.push_back(c);
        return *this;
    }
    // A match as the stream states it: gamma g1 (length - 2), gamma g2, then the low byte.
    BlockBuilder& Raw(uint64_t g1, uint64_t g2, uint8_t low) {
        // The flag bit and both gammas go into tag words, and only the low byte lands in the byte
        // stream, after any tag word the gammas had to open.
        Bit(1);
        Gamma(g1);
        Gamma(g2);
        bytes_.push_back(static_cast<char>(low));
        return *this;
    }
    // Converts length and offset to stream fields. Example Match(4, 300): g1 = 2, g2 = (299 >> 8)
    // + 2 = 3, low = 299 & 0xFF = 43. Gamma writes nothing for values below 2, so length must be
    // at least 4 for the stream to carry a length at all.
    BlockBuilder& Match(uint64_t length, uint64_t offset) {
        return Raw(length - 2, ((offset - 1) >> 8) + 2, static_cast<uint8_t>(offset - 1));
    }
    std::string Done() {
        // A partial tag word has its bits at the bottom; shifting by the unused count moves the
        // first bit up to bit 15 and leaves the unused low bits zero. Example: 3 bits written
        // leave left_ at 13, so 0b101 becomes 0b101 << 13.
        if (tagAt_ != std::string::npos) Store(tag_ << left_);
        return bytes_;
    }

  private:
    void Bit(uint32_t b) {
        // A new tag word is reserved only when a bit is needed and the open one is full, at the
        // current end of bytes_, so it sits after every byte pushed so far; the full word is
        // written back before its slot is replaced.
        if (left_ == 0) {
            if (tagAt_ != std::string::npos) Store(tag_);
            tagAt_ = bytes_.size();
            bytes_.append(2, '\0');
            tag_ = 0;
            left_ = 16;
        }
        // Bits enter at the bottom and move up, so after 16 bits the first one is bit 15.
        tag_ = (tag_ << 1) | b;
        --left_;
    }
    // Writes the bits below v's top set bit, most significant first, each followed by 1 if another
    // bit follows and 0 after the last. Example v = 5 (101): 0,1 then 1,0; v = 2 gives 0,0; v of 0
    // or 1 writes no bits.
    void Gamma(uint64_t v) {
        int top = 63;
        while (top > 0 && !(v >> top))
            --top;
        for (int i = top - 1; i >= 0; --i) {
            Bit((v >> i) & 1);
            Bit(i > 0 ? 1 : 0);
        }
    }
    // Little-endian: the low byte of the word goes first.
    void Store(uint32_t tag) {
        bytes_[tagAt_] = static_cast<char>(tag & 0xFF);
        bytes_[tagAt_ + 1] = static_cast<char>((tag >> 8) & 0xFF);
    }
    std::string bytes_;
    // Position of the open tag word's two bytes; npos until the first bit opens one.
    size_t tagAt_ = std::string::npos;
    uint32_t tag_ = 0;
    // Bits still free in the open tag word; 0 makes the next Bit open a new word.
    uint32_t left_ = 0;
};

TEST(BlzVectors, EveryReferenceStreamDecodesToItsRawFile) {
    std::vector<Vector> vectors;
    // Skips the test when LoadVectors finds no manifest or no vectors in it.
    TANDREL_LOAD_VECTORS_OR_SKIP(vectors);
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.Stream);
        std::string decoded;
        for (const auto& block : v.Blocks) {
            std::string out;
            size_t used = 0;
            // Each block decodes alone into exactly its raw length; the outputs are joined in
            // order and compared with the raw file at the end.
            ASSERT_EQ(DecodeGuarded(block.Packed, block.RawLength, out, &used), block.RawLength);
            // The compressor may close a block with a tag word (00 80) nobody reads.
            if (used != block.Packed.size()) {
                // The only slack allowed is that single unread word: used must be exactly two
                // bytes short of the block.
                EXPECT_EQ(used + 2, block.Packed.size());
                EXPECT_EQ(block.Packed.substr(used), std::string("\x00\x80", 2));
            }
            decoded += out;
        }
        EXPECT_TRUE(decoded == v.Raw) << "decoded bytes differ from the raw file";
    }
}

// Cutting a reference block anywhere before the decoder's last read is an error; the
// unread closing bytes may go.
TEST(BlzVectors, EveryTruncationOfSmallStreamsIsRefused) {
    std::vector<Vector> vectors;
    TANDREL_LOAD_VECTORS_OR_SKIP(vectors);
    for (const Vector& v : vectors) {
        for (const auto& block : v.Blocks) {
            // Each cut decodes the block anew, so the work grows with the square of the block
            // size; larger blocks are left to the full-decode test.
            if (block.Packed.size() > 4000) continue;
            size_t needed = 0;
            std::string out;
            // The full decode reports in needed how many bytes the decoder read; that count splits
            // the cuts into those that must fail and those that must still yield the whole block.
            ASSERT_EQ(DecodeGuarded(block.Packed, block.RawLength, out, &needed), block.RawLength);
            // The empty input is the first cut, and the loop stops one byte short of the whole
            // block, which was already decoded above.
            for (size_t cut = 0; cut < block.Packed.size(); ++cut) {
                const std::string prefix = block.Packed.substr(0, cut);
                const size_t result = DecodeGuarded(prefix, block.RawLength, out, nullptr);
                if (cut < needed) {
                    EXPECT_EQ(result, kBlzError) << v.Stream << " cut at " << cut;
                } else {
                    EXPECT_EQ(result, block.RawLength) << v.Stream << " cut at " << cut;
                }
            }
        }
    }
}

struct CorruptCase {
    const char* name;
    std::string block;
    size_t outSize;
    // Whether the decoder must succeed; expected and used are compared only then.
    bool ok;
    std::string expected;  // when ok
};

TEST(BlzDecode, HandBuiltBlocks) {
    const CorruptCase cases[] = {
        {"offset reaching the first byte", BlockBuilder('a').Match(4, 1).Done(), 5, true, "aaaaa"},
        {"offset one before the start", BlockBuilder('a').Match(4, 2).Done(), 5, false, ""},
        {"offset far before the start", BlockBuilder('a').Literal('b').Match(4, 300).Done(), 6,
         false, ""},
        {"offset low byte past the output",
         BlockBuilder('a').Literal('b').Literal('c').Raw(2, 2, 3).Done(), 7, false, ""},
        {"length filling the block", BlockBuilder('a').Literal('b').Match(6, 2).Done(), 8, true,
         "abababab"},
        {"length one past the block", BlockBuilder('a').Literal('b').Match(7, 2).Done(), 8, false,
         ""},
        {"length far past the block", BlockBuilder('a').Match(1u << 30, 1).Done(), 100, false, ""},
        {"gamma of 2^40 for the offset", BlockBuilder('a').Raw(2, uint64_t{1} << 40, 0).Done(), 10,
         false, ""},
        {"gamma of 2^63 for the length", BlockBuilder('a').Raw(uint64_t{1} << 63, 2, 0).Done(), 10,
         false, ""},
        {"overlapping copy at distance 3",
         BlockBuilder('x').Literal('y').Literal('z').Match(10, 3).Done(), 13, true,
         "xyzxyzxyzxyzx"},
        {"match longer than 8 at distance 9",
         BlockBuilder('0')
             .Literal('1')
             .Literal('2')
             .Literal('3')
             .Literal('4')
             .Literal('5')
             .Literal('6')
             .Literal('7')
             .Literal('8')
             .Match(20, 9)
             .Done(),
         29, true, "01234567801234567801234567801"},
        {"one literal missing", BlockBuilder('a').Literal('b').Done().substr(0, 3), 2, false, ""},
        {"offset byte missing", BlockBuilder('a').Match(4, 1).Done().substr(0, 3), 5, false, ""},
        {"tag word missing", std::string("a"), 2, false, ""},
        {"half a tag word", std::string("a\x00", 2), 2, false, ""},
        {"empty input", std::string(), 1, false, ""},
        {"a single byte block", std::string("q"), 1, true, "q"},
        {"an endless gamma", std::string("a") + std::string(4096, '\xff'), 1000, false, ""},
        {"nothing to decode", std::string(), 0, true, ""},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // used starts at a value no case can produce, so each success shows the decoder set it, to
        // the whole block's size.
        size_t used = 12345;
        const size_t result = DecodeGuarded(c.block, c.outSize, out, &used);
        if (c.ok) {
            EXPECT_EQ(result, c.outSize);
            EXPECT_EQ(out, c.expected);
            EXPECT_EQ(used, c.block.size());
        } else {
            EXPECT_EQ(result, kBlzError);
        }
    }
}

// The sixteenth bit of a tag word can belong to a match whose offset byte then comes
// before the next tag word.
TEST(BlzDecode, TagWordIsReadOnlyWhenABitIsNeeded) {
    BlockBuilder builder('a');
    for (int i = 0; i < 15; ++i)
        builder.Literal(static_cast<char>('b' + i));
    builder.Match(4, 1);  // its flag is bit 16; its gammas and byte follow in a new word
    const std::string block = builder.Done();
    // Trace: 'a' and the 15 literals b..p give 16 bytes; the match copies 4 bytes at distance 1,
    // repeating 'p'. The block reads 'a', tag word, b..p, tag word, offset byte.
    std::string expected = "abcdefghijklmnop";
    expected += "pppp";
    std::string out;
    size_t used = 0;
    ASSERT_EQ(DecodeGuarded(block, expected.size(), out, &used), expected.size());
    EXPECT_EQ(out, expected);
    EXPECT_EQ(used, block.size());
}

TEST(BlzRoundTrip, EncoderOutputDecodesExactlyAtEveryLevelAndBlockLength) {
    const std::vector<Sample> samples = blztest::RoundTripSamples();
    // Three levels times three block lengths; every sample is cut into blocks of that length, and
    // each block is encoded and decoded on its own.
    for (const int level : {kBlzMinLevel, kBlzDefaultLevel, kBlzMaxLevel}) {
        BlzEncoder encoder;
        encoder.Level = level;
        for (const size_t blockLength : {size_t{8192}, size_t{65536}, size_t{1048576}}) {
            for (const Sample& s : samples) {
                SCOPED_TRACE(s.Name + ", level " + std::to_string(level) + ", block " +
                             std::to_string(blockLength));
                for (size_t at = 0; at < s.Data.size(); at += blockLength) {
                    const std::string in = s.Data.substr(at, blockLength);
                    // Sized to BlzEncodeBound so the encoder cannot run out of room; n then trims
                    // the buffer to what was written.
                    std::string packed(BlzEncodeBound(in.size()), '\0');
                    const size_t n =
                        BlzEncodeBlock(encoder, Bytes(in), in.size(),
                                       reinterpret_cast<uint8_t*>(packed.data()), packed.size());
                    ASSERT_NE(n, kBlzError);
                    packed.resize(n);
                    std::string out;
                    size_t used = 0;
                    ASSERT_EQ(DecodeGuarded(packed, in.size(), out, &used), in.size());
                    ASSERT_TRUE(out == in) << "block at " << at << " differs";
                    // Blocks sit back to back in a pack: every byte written must be read.
                    ASSERT_EQ(used, packed.size());
                }
            }
        }
    }
}

TEST(BlzEncode, RefusesAnOutputBufferBelowTheBound) {
    BlzEncoder encoder;
    const std::string in = blztest::RandomBytes(1000, 3);
    // One byte below BlzEncodeBound(1000); the encoder must answer kBlzError.
    std::string out(BlzEncodeBound(in.size()) - 1, '\0');
    EXPECT_EQ(BlzEncodeBlock(encoder, Bytes(in), in.size(), reinterpret_cast<uint8_t*>(out.data()),
                             out.size()),
              kBlzError);
}

TEST(BlzEncode, RandomDataStaysWithinTheBoundAndTextShrinks) {
    BlzEncoder encoder;
    const std::string random = blztest::RandomBytes(65536, 11);
    std::string out(BlzEncodeBound(random.size()), '\0');
    const size_t n = BlzEncodeBlock(encoder, Bytes(random), random.size(),
                                    reinterpret_cast<uint8_t*>(out.data()), out.size());
    // Worked limit: 65536 + 8192 + 2 = 73730. All literals cost 65535 flag bits after the first
    // byte, 4096 tag words of 2 bytes, so 73728 bytes, inside it.
    EXPECT_LE(n, random.size() + random.size() / 8 + 2);

    // The 32-byte phrase repeats exactly 256 times in 8192 bytes; the compressed size must stay
    // under 8192 / 20 = 409 bytes.
    const std::string text = blztest::Repeat("the pairs fade away when found; ", 8192);
    out.assign(BlzEncodeBound(text.size()), '\0');
    EXPECT_LT(BlzEncodeBlock(encoder, Bytes(text), text.size(),
                             reinterpret_cast<uint8_t*>(out.data()), out.size()),
              text.size() / 20);
}

}  // namespace
