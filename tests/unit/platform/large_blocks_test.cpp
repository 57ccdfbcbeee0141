// The memory SDL is given for its big blocks: large ones on 2 MiB boundaries (where the
// kernel can make them of 2 MiB pages), small ones and blocks taken before from the C
// library, and every block keeping its bytes when it grows or shrinks across the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/testing.h"

namespace {

constexpr size_t kLarge = size_t{2} << 20;

bool OnLargePage(const void* block) {
    return reinterpret_cast<uintptr_t>(block) % kLarge == 0;
}

// Writes a pattern over the first `bytes` (a byte in every page and the last), and checks it.
unsigned char Expected(size_t i, unsigned char seed) {
    return static_cast<unsigned char>(seed + i * 7);
}
void Fill(void* block, size_t bytes, unsigned char seed) {
    auto* p = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < bytes; i += 4093)
        p[i] = Expected(i, seed);
    p[bytes - 1] = Expected(bytes - 1, seed);
}
bool Holds(const void* block, size_t bytes, unsigned char seed) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < bytes; i += 4093)
        if (p[i] != Expected(i, seed)) return false;
    return true;
}

}  // namespace

TEST(LargeBlocks, BigOnesStartOnALargePageAndSmallOnesAreTheLibrarys) {
    const auto sdl = platform::testing::LargePageMemoryFunctions();
    for (size_t bytes : {kLarge, kLarge + 1, 3 * kLarge + 4096 + 7, size_t{3840} * 2160 * 4}) {
        const int64_t held = platform::testing::LargeBytesHeld();
        void* block = sdl.malloc(bytes);
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_TRUE(OnLargePage(block)) << bytes;
        EXPECT_GE(platform::testing::LargeBytesHeld() - held, static_cast<int64_t>(bytes));
        Fill(block, bytes, 7);
        EXPECT_TRUE(Holds(block, bytes, 7)) << bytes;
        sdl.free(block);
        EXPECT_EQ(platform::testing::LargeBytesHeld(), held) << bytes;
    }
    void* small = sdl.malloc(1000);
    ASSERT_NE(small, nullptr);
    std::free(small);               // the C library's own
    sdl.free(std::malloc(kLarge));  // taken before SDL was given these functions
    sdl.free(nullptr);
}

TEST(LargeBlocks, CallocGivesZerosAndRefusesAnOverflowingSize) {
    const auto sdl = platform::testing::LargePageMemoryFunctions();
    for (size_t count : {size_t{10}, kLarge / 4 + 3}) {
        auto* block = static_cast<uint32_t*>(sdl.calloc(count, 4));
        ASSERT_NE(block, nullptr);
        for (size_t i = 0; i < count; i += 997)
            EXPECT_EQ(block[i], 0u);
        EXPECT_EQ(block[count - 1], 0u);
        sdl.free(block);
    }
    EXPECT_EQ(sdl.calloc(SIZE_MAX / 2, 4), nullptr);
}

TEST(LargeBlocks, ReallocKeepsTheBytesAcrossTheLine) {
    const auto sdl = platform::testing::LargePageMemoryFunctions();
    // Large, larger, smaller but still large, small, then gone.
    void* block = sdl.malloc(kLarge);
    ASSERT_NE(block, nullptr);
    Fill(block, kLarge, 11);
    const size_t steps[] = {kLarge + 100, 3 * kLarge, kLarge + 50, 2000};
    size_t kept = kLarge;
    for (size_t bytes : steps) {
        block = sdl.realloc(block, bytes);
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_TRUE(Holds(block, std::min(kept, bytes), 11)) << bytes;
        if (bytes >= kLarge) {
            EXPECT_TRUE(OnLargePage(block)) << bytes;
        }
        Fill(block, bytes, 11);
        kept = bytes;
    }
    sdl.free(block);
    // A large block from nothing, and the C library's block grown, where it is.
    block = sdl.realloc(nullptr, kLarge);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(OnLargePage(block));
    sdl.free(block);
    void* theirs = std::malloc(3000);
    ASSERT_NE(theirs, nullptr);
    Fill(theirs, 3000, 3);
    theirs = sdl.realloc(theirs, 2 * kLarge);
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(Holds(theirs, 3000, 3));
    std::free(theirs);
}

// A texture's block faulted in ahead, a large page per call: the next request of its size
// (a few bytes more, as SDL asks) takes it, zeroed; other sizes do not; one not taken goes.
TEST(LargeBlocks, ABlockReadiedInBandsGoesToTheNextRequestOfItsSize) {
    const auto sdl = platform::testing::LargePageMemoryFunctions();
    const size_t pixels = size_t{3840} * 2160 * 4;
    const int64_t held = platform::testing::LargeBytesHeld();
    platform::testing::ReadyLargeBlock(pixels);
    const int64_t readied = platform::testing::LargeBytesHeld() - held;
    EXPECT_GE(readied, static_cast<int64_t>(pixels));
    int bands = 1;
    while (!platform::testing::ReadyLargeBlockBand())
        ++bands;
    EXPECT_EQ(bands, static_cast<int>((pixels + kLarge - 1) / kLarge));

    void* other = sdl.malloc(pixels / 2);
    ASSERT_NE(other, nullptr);
    EXPECT_GE(platform::testing::LargeBytesHeld() - held,
              readied + static_cast<int64_t>(pixels / 2));
    sdl.free(other);
    auto* texture = static_cast<unsigned char*>(sdl.calloc(1, pixels + 72));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(platform::testing::LargeBytesHeld() - held, readied) << "the readied block taken";
    EXPECT_TRUE(OnLargePage(texture));
    EXPECT_TRUE(
        std::all_of(texture, texture + pixels + 72, [](unsigned char c) { return c == 0; }));
    sdl.free(texture);
    EXPECT_EQ(platform::testing::LargeBytesHeld(), held);

    platform::testing::ReadyLargeBlock(pixels);
    platform::testing::DropReadyLargeBlock();
    EXPECT_EQ(platform::testing::LargeBytesHeld(), held);
    void* fresh = sdl.malloc(pixels + 72);
    EXPECT_GE(platform::testing::LargeBytesHeld() - held, static_cast<int64_t>(pixels));
    sdl.free(fresh);
}
