// The headless screen the sprite and compositor tests draw on, with ways to read back what
// it shows and how much memory the program holds.
#pragma once

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_pictures.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator stands in for the system's and counts for itself.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Not in an anonymous namespace: each test file of the suite shares the one fixture.
namespace sprite_tests {

using namespace test_pictures;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class Screen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::InitSprite()); }
    void SetUp() override {
        ASSERT_TRUE(
            platform::OpenGameWindow(kWidth, kHeight, "test", platform::WindowStyle::Borderless));
        ASSERT_TRUE(platform::OpenWindowedScreen());
    }
    void TearDown() override {
        platform::CloseScreen();
        platform::CloseGameWindow();
    }
    static platform::SpriteId Make(platform::SpriteId id, const Pixels& pixels) {
        std::string png = MakePng(pixels);
        return platform::CreateSpriteFromPng(id, png.data(), png.size());
    }
    // The frame drawn so far, read back through a grab.
    static Pixels Grab() {
        Pixels out = Filled(kWidth, kHeight, 0);
        platform::SpriteId grab = platform::GrabScreen(250);
        EXPECT_EQ(grab, 250);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.argb[y * kWidth + x] = platform::SpritePixel(250, x, y);
        return out;
    }
    // Pixels that differ between two frames shown, outside the part of the window the
    // second was sent to: what the window would still show wrong.
    static int ChangedOutsidePresented(const std::vector<uint32_t>& before,
                                       const std::vector<uint32_t>& after) {
        const auto sent = platform::testing::LastPresentedParts();
        int outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kWidth + x;
                const bool in = std::any_of(sent.begin(), sent.end(), [&](const auto& part) {
                    return x >= part.x && x < part.x + part.width && y >= part.y &&
                           y < part.y + part.height;
                });
                outside += !in && before[i] != after[i];
            }
        return outside;
    }
    static void Background(uint32_t argb) {
        Make(100, Filled(kWidth, kHeight, argb));
        platform::DisplaySprite(100, 0, 0);
    }
    // An opaque screen-size picture whose every pixel differs from its neighbours.
    static Pixels Backdrop() {
        Pixels backdrop = Filled(kWidth, kHeight, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                backdrop.argb[y * kWidth + x] = 0xFF000000u | static_cast<uint32_t>(x * 1597) << 4 |
                                                static_cast<uint32_t>(y * 3);
        return backdrop;
    }
    // The bytes the program holds, as the allocator in use counts them.
    static int64_t Allocated() {
#if defined(__SANITIZE_ADDRESS__)
        return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = mallinfo2();
        return static_cast<int64_t>(info.uordblks + info.hblkhd) +
               platform::testing::LargeBytesHeld();
#endif
    }
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
};

}  // namespace sprite_tests
