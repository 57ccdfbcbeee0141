// Fuzz target for the BriefLZ block codec: any bytes decode without reading past the input
// or writing past the block, and the encoder's output of any bytes decodes back to them.
// Input: two bytes of block length (little-endian, 0 = 65536), then the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "assets/brieflz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t outSize = data[0] | data[1] << 8;
    if (outSize == 0) outSize = 65536;
    const uint8_t* block = data + 2;
    const size_t blockSize = size - 2;

    // Exactly sized buffers, so that any stray byte is outside an allocation.
    std::unique_ptr<uint8_t[]> in(new uint8_t[blockSize]);
    std::memcpy(in.get(), block, blockSize);
    std::unique_ptr<uint8_t[]> out(new uint8_t[outSize]);
    size_t used = 0;
    const size_t result = BlzDecodeBlock(in.get(), blockSize, out.get(), outSize, &used);
    if (result != kBlzError && (result != outSize || used > blockSize)) std::abort();

    // The same bytes as data: encode, decode, compare.
    static BlzEncoder encoder;
    encoder.Level = 1 + data[0] % kBlzMaxLevel;
    const size_t bound = BlzEncodeBound(blockSize);
    std::unique_ptr<uint8_t[]> packed(new uint8_t[bound]);
    const size_t n = BlzEncodeBlock(encoder, in.get(), blockSize, packed.get(), bound);
    if (n == kBlzError || n > bound) std::abort();
    std::unique_ptr<uint8_t[]> back(new uint8_t[blockSize + 1]);
    if (BlzDecodeBlock(packed.get(), n, back.get(), blockSize, &used) != blockSize) std::abort();
    if (used != n || std::memcmp(back.get(), in.get(), blockSize) != 0) std::abort();
    return 0;
}
