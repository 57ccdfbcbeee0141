// Sprites on a headless screen: opaque and alpha display with intensity, zoom sizes and
// quality, copies, the screen grab and the BMP it is saved as.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_pictures.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator stands in for the system's and counts for itself.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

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

TEST_F(Screen, OpensAtTheWindowSize) {
    EXPECT_TRUE(platform::ScreenIsOpen());
    EXPECT_FALSE(platform::RendererName().empty());
    Pixels frame = Grab();
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.At(0, 0), 0xFF000000u);  // a fresh back buffer is black
}

struct BlendCase {
    int alpha;
    int intensity;
};

TEST_F(Screen, TransparentDisplayBlendsByAlphaTimesIntensity) {
    const BlendCase cases[] = {{255, 255}, {128, 255}, {255, 128}, {128, 128},
                               {255, 0},   {0, 255},   {64, 200}};
    for (const BlendCase& c : cases) {
        Background(kRed);
        Make(1, Filled(20, 20, static_cast<uint32_t>(c.alpha) << 24 | 0x00FFFFFFu));
        platform::DisplayTransparentSprite(1, 30, 40, c.intensity);
        Pixels frame = Grab();
        int weight = c.alpha * c.intensity / 255;  // of white over red
        EXPECT_NEAR(Red(frame.At(35, 45)), 255, 3);
        EXPECT_NEAR(Green(frame.At(35, 45)), weight, 3) << c.alpha << " " << c.intensity;
        EXPECT_NEAR(Blue(frame.At(35, 45)), weight, 3) << c.alpha << " " << c.intensity;
        EXPECT_EQ(frame.At(29, 45), frame.At(0, 0));  // nothing outside the sprite
        EXPECT_EQ(frame.At(50, 45), frame.At(0, 0));
        platform::FlipBuffers();
    }
}

// A panel's opaque middle is copied rather than blended: the frame is the same as blending
// it all, which the same picture with a see-through middle pixel (no opaque core) shows, at
// every place including half off the screen and drawn onto a canvas.
TEST_F(Screen, ABlendedSpriteLooksTheSameWithItsOpaqueCoreCopied) {
    constexpr int kSide = 60;
    Pixels panel = Filled(kSide, kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // A soft edge 8 pixels wide around a textured opaque middle.
            const int edge = std::min({x, y, kSide - 1 - x, kSide - 1 - y});
            const uint32_t alpha = edge >= 8 ? 255u : static_cast<uint32_t>(edge * 30);
            panel.argb[y * kSide + x] = alpha << 24 | static_cast<uint32_t>(x * 4) << 16 |
                                        static_cast<uint32_t>(y * 4) << 8 | ((x ^ y) & 0xFF);
        }
    Pixels holed = panel;
    holed.argb[(kSide / 2) * kSide + kSide / 2] &= 0xFEFFFFFFu;
    Make(1, panel);
    Make(2, holed);
    Pixels backdrop = Filled(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            backdrop.argb[y * kWidth + x] = 0xFF000000u | static_cast<uint32_t>(x) << 8 | y;
    Make(3, backdrop);
    auto frameWith = [&](platform::SpriteId id, int x, int y) {
        platform::DisplaySprite(3, 0, 0);
        platform::DisplayTransparentSprite(id, x, y);
        Pixels frame = Grab();
        platform::FlipBuffers();
        return frame;
    };
    const int places[][2] = {{20, 30}, {-25, 10}, {130, 90}, {50, -40}};
    for (const auto& at : places) {
        const Pixels cored = frameWith(1, at[0], at[1]);
        const Pixels plain = frameWith(2, at[0], at[1]);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += cored.At(x, y) != plain.At(x, y);
        // Only the one pixel that differs in the pictures themselves.
        const bool holeShown = at[0] + kSide / 2 >= 0 && at[0] + kSide / 2 < kWidth &&
                               at[1] + kSide / 2 >= 0 && at[1] + kSide / 2 < kHeight;
        EXPECT_EQ(differing, holeShown ? 1 : 0) << at[0] << "," << at[1];
        if (holeShown && at[0] + kSide / 2 >= 1 && at[1] + kSide / 2 >= 1) {
            EXPECT_NE(cored.At(at[0] + kSide / 2 - 1, at[1] + kSide / 2 - 1), 0xFF000000u);
        }
    }
    // Onto a canvas too.
    Pixels onCanvas[2];
    for (platform::SpriteId id : {1, 2}) {
        ASSERT_EQ(platform::CreateCanvas(10 + id, kWidth, kHeight), 10 + id);
        ASSERT_TRUE(platform::BeginCanvas(10 + id));
        platform::DisplaySprite(3, 0, 0);
        platform::DisplayTransparentSprite(id, 40, 20);
        platform::EndCanvas();
        platform::DisplaySprite(10 + id, 0, 0);
        onCanvas[id - 1] = Grab();
        platform::FlipBuffers();
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += onCanvas[0].At(x, y) != onCanvas[1].At(x, y);
    EXPECT_EQ(differing, 1);
}

// A picture drawn straight onto the screen (blended here) gives the very pixels the software
// renderer's own routine gives on a canvas, at full and lowered intensity, for every alpha
// and colour and for runs of transparent and opaque pixels, wherever it lies, also partly
// off the screen. So does a size made ahead, kept as runs of its visible pixels, on the
// screen and (made a texture from them) on a canvas.
TEST_F(Screen, APictureAtAnyIntensityLooksAsTheRendererDrawsIt) {
    Pixels picture = Filled(64, 48, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Every alpha across the rows above; below, runs of transparent, opaque and
            // graded pixels, 3 to 14 wide, so that blocks of four are one kind or mixed.
            const int run = y >= 36 ? x / (y - 33) % 3 : 2;
            const uint32_t alpha = run == 0   ? 0
                                   : run == 1 ? 255
                                              : static_cast<uint32_t>((x * 4 + y / 12) & 0xFF);
            picture.argb[y * 64 + x] = alpha << 24 | static_cast<uint32_t>(y * 5) << 16 |
                                       static_cast<uint32_t>(255 - x * 3) << 8 |
                                       static_cast<uint32_t>((x * y) & 0xFF);
        }
    Make(1, picture);
    Make(4, picture);
    platform::PrepareSpriteSize(4, 64, 48);
    platform::ZoomSprite(4, 64, 48);
    Pixels backdrop = Filled(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            backdrop.argb[y * kWidth + x] = 0xFF000000u | static_cast<uint32_t>(x * 3 % 256) << 16 |
                                            static_cast<uint32_t>(y * 2) << 8 |
                                            static_cast<uint32_t>((x + y) & 0xFF);
    Make(2, backdrop);
    ASSERT_EQ(platform::CreateCanvas(3, kWidth, kHeight), 3);
    struct Place {
        int x, y, intensity;
    };
    const Place places[] = {{10, 10, 1},    {40, 30, 17},   {-21, 50, 100},
                            {120, 90, 128}, {30, -20, 200}, {50, 40, 254},
                            {0, 0, 255},    {-3, 61, 255},  {117, -5, 255}};
    for (const Place& p : places) {
        platform::DisplaySprite(2, 0, 0);
        platform::DisplayTransparentSprite(1, p.x, p.y, p.intensity);
        const Pixels direct = Grab();
        platform::FlipBuffers();
        if (p.intensity == 255) {
            platform::DisplaySprite(2, 0, 0);
            platform::DisplayTransparentSprite(4, p.x, p.y);
            EXPECT_EQ(Grab().argb, direct.argb) << "runs at " << p.x << "," << p.y;
            platform::FlipBuffers();
        }
        ASSERT_TRUE(platform::BeginCanvas(3));
        platform::DisplaySprite(2, 0, 0);
        platform::DisplayTransparentSprite(1, p.x, p.y, p.intensity);
        platform::EndCanvas();
        platform::DisplaySprite(3, 0, 0);
        const Pixels rendered = Grab();
        platform::FlipBuffers();
        int differing = 0, drawn = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                differing += direct.At(x, y) != rendered.At(x, y);
                drawn += direct.At(x, y) != backdrop.At(x, y);
            }
        EXPECT_EQ(differing, 0) << p.x << "," << p.y << " at " << p.intensity;
        EXPECT_GT(drawn, 100) << "hardly drawn at " << p.x << "," << p.y;  // it shows
        if (p.intensity == 255) {
            ASSERT_TRUE(platform::BeginCanvas(3));
            platform::DisplaySprite(2, 0, 0);
            platform::DisplayTransparentSprite(4, p.x, p.y);
            platform::EndCanvas();
            platform::DisplaySprite(3, 0, 0);
            EXPECT_EQ(Grab().argb, rendered.argb) << "from runs on a canvas";
            platform::FlipBuffers();
        }
    }
}

// A large smooth veil kept as runs (stretches of equal pixels held once) blends exactly as
// the renderer blends its texture, wherever it lies, and holds a small part of a texture's
// memory; drawn on a canvas it is a texture as any other.
TEST_F(Screen, AVeilKeptAsRunsLooksAsItsTextureAndHoldsLittle) {
    // Slow gradients, a clear corner, an opaque block and an even band at the bottom, zoomed
    // up eightfold: stretches of equal pixels, from a few to the whole width.
    Pixels veil = Filled(20, 15, 0);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            uint32_t pixel = (0x80u + static_cast<uint32_t>(x / 3)) << 24 |
                             static_cast<uint32_t>(0x2A - y / 5) << 16 | 0x0F1Cu;
            if (x < 3 && y < 3) pixel = 0;
            if (x >= 8 && x < 12 && y >= 5 && y < 8) pixel = 0xFF402030u;
            if (y >= 12) pixel = 0x90402030u;
            veil.argb[y * 20 + x] = pixel;
        }
    Make(1, veil);
    platform::ZoomSprite(1, kWidth, kHeight);
    platform::KeepSpriteAsRuns(1);
    Make(4, veil);
    platform::ZoomSprite(4, kWidth, kHeight);
    const Pixels backdrop = Backdrop();
    Make(2, backdrop);
    ASSERT_EQ(platform::CreateCanvas(3, kWidth, kHeight), 3);

    platform::DisplaySprite(2, 0, 0);  // the backdrop's texture made before the count
    const int64_t before = Allocated();
    platform::DisplayTransparentSprite(1, 0, 0);
    const int64_t held = Allocated() - before;
    platform::FlipBuffers();
    EXPECT_LT(held, int64_t{kWidth} * kHeight * 4 / 4) << "held as runs";
    EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(1));

    struct Place {
        int x, y;
    };
    for (const Place p : {Place{0, 0}, Place{-37, 11}, Place{kWidth - 50, kHeight - 30}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        platform::DisplaySprite(2, 0, 0);
        platform::DisplayTransparentSprite(1, p.x, p.y);
        const Pixels fromRuns = Grab();
        platform::FlipBuffers();
        ASSERT_TRUE(platform::BeginCanvas(3));
        platform::DisplaySprite(2, 0, 0);
        platform::DisplayTransparentSprite(4, p.x, p.y);
        platform::EndCanvas();
        platform::DisplaySprite(3, 0, 0);
        const Pixels rendered = Grab();
        platform::FlipBuffers();
        EXPECT_EQ(fromRuns.argb, rendered.argb);
        EXPECT_NE(fromRuns.argb, backdrop.argb);
    }

    // On a canvas, the renderer draws it from a texture of the same pixels.
    ASSERT_TRUE(platform::BeginCanvas(3));
    platform::DisplaySprite(2, 0, 0);
    platform::DisplayTransparentSprite(1, 0, 0);
    platform::EndCanvas();
    EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(1));
    platform::DisplaySprite(3, 0, 0);
    const Pixels onCanvas = Grab();
    platform::FlipBuffers();
    platform::DisplaySprite(2, 0, 0);
    platform::DisplayTransparentSprite(4, 0, 0);
    EXPECT_EQ(Grab().argb, onCanvas.argb);
    platform::FlipBuffers();
}

// A button's strip, kept as runs with its pixels released, holds a fraction of its texture
// and looks as the renderer draws the same picture: at full intensity from its runs, and
// from a texture made of them where runs cannot be blended (a lower intensity, a canvas).
TEST_F(Screen, AStripKeptAsRunsWithoutItsPixelsLooksAsItsTexture) {
    // A soft field, even across the middle of each row and fading at both ends, behind a few
    // letter-like strokes; zoomed up to nearly the screen's width.
    constexpr int kStripWidth = 60, kStripHeight = 8;
    Pixels strip = Filled(kStripWidth, kStripHeight, 0);
    for (int y = 0; y < kStripHeight; ++y)
        for (int x = 0; x < kStripWidth; ++x) {
            const int edge = std::min(x, kStripWidth - 1 - x);
            const uint32_t alpha = static_cast<uint32_t>(std::min(edge * 20, 150) + y * 10);
            uint32_t pixel = edge == 0 ? 0 : alpha << 24 | 0xFFFFFFu;
            if (x >= 20 && x < 40 && x % 4 == 0 && y > 1 && y < 6) pixel = 0xFF202830u;
            strip.argb[y * kStripWidth + x] = pixel;
        }
    const int width = kWidth - 10, height = 24;
    Make(1, strip);
    Make(4, strip);
    platform::ZoomSprite(4, width, height);
    const Pixels backdrop = Backdrop();
    Make(2, backdrop);
    ASSERT_EQ(platform::CreateCanvas(3, kWidth, kHeight), 3);
    platform::DisplaySprite(2, 0, 0);  // the backdrop's texture made before the count
    platform::FlipBuffers();

    const int64_t before = Allocated();
    platform::ZoomSprite(1, width, height);
    platform::KeepSpriteAsRuns(1);
    platform::ReleaseSpritePixels(1);
    EXPECT_EQ(platform::SpritePixel(1, 30, 4), strip.argb[4 * kStripWidth + 30]) << "not made yet";
    platform::PrepareSprite(1);
    EXPECT_EQ(platform::SpritePixel(1, 30, 4), 0u) << "its pixels let go once its runs are made";
    EXPECT_LT(Allocated() - before, int64_t{width} * height * 4 / 2) << "held as runs";
    EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(1));
    EXPECT_EQ(platform::SpriteWidth(1), width);

    auto drawnBy = [&](int id, int x, int y, int intensity, bool onCanvas) {
        if (onCanvas && !platform::BeginCanvas(3)) return Pixels{};
        platform::DisplaySprite(2, 0, 0);
        platform::DisplayTransparentSprite(id, x, y, intensity);
        if (onCanvas) {
            platform::EndCanvas();
            platform::DisplaySprite(3, 0, 0);
        }
        Pixels drawn = Grab();
        platform::FlipBuffers();
        return drawn;
    };
    for (const int x : {5, -17, kWidth - 40}) {
        SCOPED_TRACE(testing::Message() << "at x " << x);
        const Pixels fromRuns = drawnBy(1, x, 20, 255, false);
        EXPECT_EQ(fromRuns.argb, drawnBy(4, x, 20, 255, true).argb);
        EXPECT_NE(fromRuns.argb, backdrop.argb);
    }
    EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(1));
    // At a lower intensity the renderer blends it: from then on it is a texture.
    EXPECT_EQ(drawnBy(1, 5, 30, 140, false).argb, drawnBy(4, 5, 30, 140, true).argb);
    EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(1));
    EXPECT_EQ(drawnBy(1, 9, 40, 255, true).argb, drawnBy(4, 9, 40, 255, true).argb);
}

// A frame that repeats the one shown but for some draws is drawn and presented only where
// those were and are now, every draw clipped there; what the screen shows is the frame
// drawn whole (on a canvas, by the renderer). A panel moving over a veil, a card fading
// under a panel, the last draw gone, draws added at the end, a panel partly off screen;
// and over the black a picture leaves uncovered (a title on an odd-shaped window), which
// the changed part starts from again, as a whole frame does.
TEST_F(Screen, AFrameChangedInPartLooksAsTheWholeFrameDrawn) {
    const Pixels backdrop = Backdrop();
    Make(1, backdrop);
    Pixels veil = Filled(20, 15, 0);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            veil.argb[y * 20 + x] = (0x80u + static_cast<uint32_t>(x + y)) << 24 | 0x2A0F1Cu;
    Make(2, veil);
    platform::ZoomSprite(2, kWidth, kHeight);
    platform::KeepSpriteAsRuns(2);
    Pixels panel = Filled(50, 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            panel.argb[y * 50 + x] = (x < 4 || y < 4 ? 0x60000000u : 0xFF000000u) |
                                     static_cast<uint32_t>(x * 5) << 16 | 0x8040u;
    Make(4, panel);
    Make(5, Filled(16, 16, 0xC0F0E000u));               // a card, drawn at lowered intensities too
    Make(6, Filled(kWidth, kHeight / 2, 0xFF204060u));  // a title covering the top half
    ASSERT_EQ(platform::CreateCanvas(3, kWidth, kHeight), 3);

    struct Drawn {
        platform::SpriteId id;
        int x, y, intensity;
    };
    using Frame = std::vector<Drawn>;
    auto draw = [](const Frame& frame) {
        for (const Drawn& d : frame) {
            if (d.id == 1 || d.id == 6) {
                platform::DisplaySprite(d.id, d.x, d.y);
            } else {
                platform::DisplayTransparentSprite(d.id, d.x, d.y, d.intensity);
            }
        }
    };
    struct Change {
        const char* what;
        Frame before, after;
    };
    const Change changes[] = {
        {"a panel moving over the veil",
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, 20, 30, 255}},
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, 26, 41, 255}}},
        {"a card fading under a panel",
         {{1, 0, 0, 255}, {5, 40, 40, 255}, {2, 0, 0, 255}, {4, 30, 30, 255}},
         {{1, 0, 0, 255}, {5, 40, 40, 128}, {2, 0, 0, 255}, {4, 30, 30, 255}}},
        {"the last draw gone",
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, 20, 30, 255}, {5, 70, 60, 255}},
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, 20, 30, 255}}},
        {"draws added at the end",
         {{1, 0, 0, 255}, {2, 0, 0, 255}},
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, 100, 5, 255}, {5, 90, 20, 200}}},
        {"a panel partly off the screen",
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, -10, 100, 255}},
         {{1, 0, 0, 255}, {2, 0, 0, 255}, {4, -4, 95, 255}}},
        {"a panel rising over black",
         {{6, 0, 0, 255}, {4, 20, 80, 255}},
         {{6, 0, 0, 255}, {4, 20, 70, 255}}},
        {"a card gone from over black", {{6, 0, 0, 255}, {5, 100, 80, 255}}, {{6, 0, 0, 255}}},
        {"a card moving over black",
         {{6, 0, 0, 255}, {5, 100, 80, 255}},
         {{6, 0, 0, 255}, {5, 102, 82, 255}}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The frame before, drawn whole after a frame of nothing but the canvas.
        platform::DisplaySprite(3, 0, 0);
        platform::FlipBuffers();
        draw(change.before);
        platform::FlipBuffers();
        const int partly = platform::testing::PartlyPresentedFrames();
        const std::vector<uint32_t> before = platform::testing::ShownFramePixels();
        draw(change.after);
        platform::FlipBuffers();
        EXPECT_EQ(platform::testing::PartlyPresentedFrames(), partly + 1);
        EXPECT_EQ(ChangedOutsidePresented(before, platform::testing::ShownFramePixels()), 0);
        const uint64_t shown = platform::testing::ShownFrameHash();

        ASSERT_TRUE(platform::BeginCanvas(3));
        draw(change.after);
        platform::EndCanvas();
        platform::DisplaySprite(3, 0, 0);
        platform::FlipBuffers();
        EXPECT_EQ(platform::testing::ShownFrameHash(), shown);
    }
}

// Each frame starts black: nothing of the frame before shows where the new one draws nothing.
TEST_F(Screen, EveryFrameStartsBlack) {
    Background(kRed);
    platform::FlipBuffers();
    Make(1, Filled(10, 10, kWhite));
    platform::DisplaySprite(1, 5, 5);
    Pixels frame = Grab();
    EXPECT_EQ(frame.At(6, 6), kWhite);
    EXPECT_EQ(frame.At(50, 50), 0xFF000000u);
    platform::FlipBuffers();
    Background(kRed);
    platform::FlipBuffers();
    EXPECT_EQ(Grab().At(50, 50), 0xFF000000u);  // nothing drawn at all
}

TEST_F(Screen, OpaqueDisplayIgnoresAlpha) {
    Background(kRed);
    Make(1, Filled(10, 10, 0x2000FF00u));  // green, nearly transparent
    platform::DisplaySprite(1, 0, 0);
    Pixels frame = Grab();
    EXPECT_EQ(frame.At(5, 5) & 0x00FFFFFFu, 0x0000FF00u);
}

TEST_F(Screen, ZoomSetsTheDrawnSize) {
    Make(1, Filled(512, 256, kWhite));
    EXPECT_EQ(platform::SpriteWidth(1), 512);
    platform::ZoomSprite(1, 110, 55);
    EXPECT_EQ(platform::SpriteWidth(1), 110);
    EXPECT_EQ(platform::SpriteHeight(1), 55);
    platform::DisplaySprite(1, 10, 20);
    Pixels frame = Grab();
    EXPECT_EQ(frame.At(10, 20), kWhite);
    EXPECT_EQ(frame.At(119, 74), kWhite);
    EXPECT_EQ(frame.At(120, 74), 0xFF000000u);
    EXPECT_EQ(frame.At(119, 75), 0xFF000000u);
    EXPECT_EQ(frame.At(9, 20), 0xFF000000u);
    platform::ZoomSprite(1, -1, -1);
    EXPECT_EQ(platform::SpriteWidth(1), 512);
    EXPECT_EQ(platform::SpriteHeight(1), 256);
    EXPECT_EQ(platform::SpriteWidth(77), 0);  // no sprite
}

// A 512-px card face of one-pixel stripes zoomed to 110 px: a proper filter gives even
// grey, while plain bilinear sampling would pick up stripes (moiré).
TEST_F(Screen, ZoomDownIsSmooth) {
    Pixels stripes = Filled(512, 512, 0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            stripes.argb[y * 512 + x] = (x % 2) ? kWhite : 0xFF000000u;
    Make(1, stripes);
    platform::ZoomSprite(1, 110, 110);
    platform::DisplaySprite(1, 0, 0);
    Pixels frame = Grab();
    for (int x = 1; x < 109; ++x)
        EXPECT_NEAR(Green(frame.At(x, 50)), 128, 12) << x;
}

// White card on a transparent surround (whose hidden colour is black), zoomed down and
// drawn on white: the soft edge must stay white, not turn grey.
TEST_F(Screen, ZoomKeepsEdgesNextToTransparencyClean) {
    Pixels card = Filled(512, 512, 0x00000000u);
    for (int y = 128; y < 384; ++y)
        for (int x = 128; x < 384; ++x)
            card.argb[y * 512 + x] = kWhite;
    Make(1, card);
    platform::ZoomSprite(1, 75, 75);
    Background(kWhite);
    platform::DisplayTransparentSprite(1, 0, 0);
    Pixels frame = Grab();
    // The renderer's own blending may round white down a step or two; a dark fringe from
    // filtering the hidden black would show as far less.
    for (int x = 0; x < 75; ++x)
        EXPECT_GE(Green(frame.At(x, 37)), 250) << x;
}

TEST_F(Screen, CopyKeepsPixelsAlphaAndZoom) {
    Pixels gradient = Filled(16, 4, 0);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 4; ++y)
            gradient.argb[y * 16 + x] = static_cast<uint32_t>(x * 17) << 24 | 0x00336699u;
    ASSERT_EQ(Make(9, gradient), 9);
    platform::ZoomSprite(9, 32, 8);
    ASSERT_EQ(platform::CopySprite(9, 8), 8);
    EXPECT_EQ(platform::SpriteWidth(8), 32);
    EXPECT_EQ(platform::SpriteHeight(8), 8);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(platform::SpritePixel(8, x, 2), gradient.At(x, 2));
    platform::SpriteId handle = platform::CopySprite(9, platform::kNewSprite);
    EXPECT_GT(handle, platform::kMaxFixedSprite);
    EXPECT_EQ(platform::SpritePixel(handle, 5, 0), gradient.At(5, 0));
    EXPECT_EQ(platform::CopySprite(42, 8), platform::kNoSprite);  // no source
}

TEST_F(Screen, HandlesAreNeverReused) {
    platform::SpriteId first = platform::CreateSprite(platform::kNewSprite, 4, 4);
    platform::SpriteId second = platform::CreateSprite(platform::kNewSprite, 4, 4);
    ASSERT_NE(first, platform::kNoSprite);
    EXPECT_NE(first, second);
    platform::FreeSprite(first);
    EXPECT_FALSE(platform::SpriteExists(first));
    EXPECT_NE(platform::CreateSprite(platform::kNewSprite, 4, 4), first);
    EXPECT_EQ(platform::CreateSprite(first, 4, 4), first);  // a freed handle may be filled again
    EXPECT_EQ(platform::CreateSprite(-7, 4, 4), platform::kNoSprite);
    EXPECT_EQ(platform::CreateSprite(1, 0, 4), platform::kNoSprite);
    EXPECT_EQ(platform::SpritePixel(second, 0, 0), 0u);  // created fully transparent
}

TEST_F(Screen, BadPngDataIsRefused) {
    std::string png = MakePng(Filled(8, 8, kWhite));
    ASSERT_EQ(platform::CreateSpriteFromPng(3, png.data(), png.size()), 3);
    for (size_t cut :
         {size_t{0}, size_t{4}, size_t{8}, size_t{33}, png.size() / 2, png.size() - 13}) {
        EXPECT_EQ(platform::CreateSpriteFromPng(3, png.data(), cut), platform::kNoSprite) << cut;
        EXPECT_FALSE(platform::SpriteExists(3));  // the number is left empty
    }
    std::string garbage(300, '\x89');
    EXPECT_EQ(platform::DecodePngImage(garbage.data(), garbage.size()), 0);
    EXPECT_EQ(platform::CreateSpriteFromPng(3, nullptr, 10), platform::kNoSprite);
}

TEST_F(Screen, ClosingTheScreenDiscardsSprites) {
    Make(5, Filled(4, 4, kWhite));
    platform::CloseScreen();
    EXPECT_FALSE(platform::SpriteExists(5));
    EXPECT_EQ(platform::GrabScreen(0), platform::kNoSprite);
}

TEST_F(Screen, ScreenshotSavesAsBmpExactly) {
    Background(0xFF102030u);
    Pixels marks = Filled(3, 2, 0);
    marks.argb = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF808080u, 0xFF000000u};
    Make(1, marks);
    platform::DisplaySprite(1, 7, 9);
    Pixels frame = Grab();
    std::string path = platform::TempDir() + "Tandrel 05-03-2024 09-07-02.bmp";
    ASSERT_TRUE(platform::SaveSpriteAsBmp(250, path));
    ASSERT_TRUE(platform::SaveSpriteAsBmp(250, path));  // the second replaces the first
    Pixels saved;
    int bits = 0;
    ASSERT_TRUE(ReadBmp(path, saved, bits));
    EXPECT_EQ(bits, 24);
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight);
    EXPECT_EQ(saved.argb, frame.argb);
    EXPECT_EQ(saved.At(8, 9), 0xFF00FF00u);
    EXPECT_EQ(saved.At(7, 10), kWhite);
    EXPECT_EQ(saved.At(0, 0), 0xFF102030u);
    platform::DeleteFile(path);
}

TEST_F(Screen, SpriteWithAlphaSavesItsAlpha) {
    Pixels pixels = Filled(5, 3, 0x80FF8000u);
    pixels.argb[0] = 0x00000000u;
    Make(1, pixels);
    std::string path = platform::TempDir() + "alpha.bmp";
    ASSERT_TRUE(platform::SaveSpriteAsBmp(1, path));
    Pixels saved;
    int bits = 0;
    ASSERT_TRUE(ReadBmp(path, saved, bits));
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(saved.argb, pixels.argb);
    EXPECT_FALSE(platform::SaveSpriteAsBmp(1, platform::TempDir() + "no/such/folder/x.bmp"));
    EXPECT_FALSE(platform::SaveSpriteAsBmp(99, path));
    platform::DeleteFile(path);
}

TEST_F(Screen, OffscreenImageResizesAndDrawsOntoASprite) {
    std::string png = MakePng(Filled(400, 100, 0xFF00FF00u));
    platform::ImageId image = platform::DecodePngImage(png.data(), png.size());
    ASSERT_NE(image, 0);
    EXPECT_EQ(platform::ImageWidth(image), 400);
    ASSERT_TRUE(platform::ResizeImage(image, 160, 40));
    EXPECT_EQ(platform::ImageHeight(image), 40);
    ASSERT_EQ(platform::CreateSprite(7, 160, 60), 7);
    ASSERT_TRUE(platform::StartDrawing(7));
    platform::DrawImage(image, 0, 10);
    platform::StopDrawing();
    platform::FreeImage(image);
    EXPECT_EQ(platform::SpritePixel(7, 80, 9), 0u);
    EXPECT_EQ(platform::SpritePixel(7, 80, 10), 0xFF00FF00u);
    EXPECT_EQ(platform::SpritePixel(7, 159, 49), 0xFF00FF00u);
    EXPECT_EQ(platform::SpritePixel(7, 80, 50), 0u);
    EXPECT_EQ(platform::ImageWidth(image), 0);
}

// A screen picture skips the transparent sprite it used to be drawn onto, and then keeps
// only what the screen shows of it.
TEST_F(Screen, AnImageMadeASpriteLooksAsDrawnOntoOneAndCanLetGoOfItsPixels) {
    Pixels varied = Filled(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            varied.argb[y * kWidth + x] =
                static_cast<uint32_t>((x * 7) % 256) << 24 | (x * 3) << 16 | (y * 2) << 8 | 0x5Au;
    const std::string png = MakePng(varied);
    const platform::ImageId drawn = platform::DecodePngImage(png.data(), png.size());
    const platform::ImageId moved = platform::DecodePngImage(png.data(), png.size());
    ASSERT_EQ(platform::CreateSprite(1, kWidth, kHeight), 1);
    ASSERT_TRUE(platform::StartDrawing(1));
    platform::DrawImage(drawn, 0, 0);
    platform::StopDrawing();
    platform::FreeImage(drawn);
    ASSERT_EQ(platform::CreateSpriteFromImage(2, moved), 2);
    EXPECT_EQ(platform::ImageWidth(moved), 0);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += platform::SpritePixel(1, x, y) != platform::SpritePixel(2, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(platform::CreateSpriteFromImage(3, moved), platform::kNoSprite);

    Background(kRed);
    platform::DisplayTransparentSprite(1, 0, 0);
    const Pixels direct = Grab();
    platform::FlipBuffers();
    platform::ReleaseSpritePixels(2);
    Background(kRed);
    platform::DisplayTransparentSprite(2, 0, 0);
    EXPECT_EQ(Grab().argb, direct.argb);
    EXPECT_EQ(platform::SpriteWidth(2), kWidth);
    EXPECT_FALSE(platform::StartDrawing(2));
    EXPECT_EQ(platform::CopySprite(2, 3), platform::kNoSprite);
    platform::ZoomSprite(2, 10, 10);
    EXPECT_EQ(platform::SpriteWidth(2), kWidth);
}

}  // namespace

namespace {

// The run log asks about the desktop before the sprite facility is started.
// Pictures composed into a canvas once and shown with one copy look exactly as drawing
// each sprite onto the screen would: the board is drawn that way every frame.
TEST_F(Screen, CanvasShowsTheVeryPixelsOfDrawingEachSprite) {
    Pixels varied = Filled(40, 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            varied.argb[y * 40 + x] =
                static_cast<uint32_t>(x * 6) << 24 | (x * 5) << 16 | (y * 8) << 8 | ((x + y) * 3);
    Make(1, varied);
    Make(2, Filled(24, 24, 0x80FFFFFFu));
    Make(3, Filled(10, 10, 0x40102030u));
    auto drawLayers = [] {
        Background(kRed);
        platform::DisplayTransparentSprite(1, 5, 6);
        platform::DisplayTransparentSprite(2, 30, 20, 128);
        platform::DisplayTransparentSprite(3, 33, 23, 251);
        platform::DisplayTransparentSprite(1, 150, 110, 77);  // partly off the screen
    };
    drawLayers();
    const Pixels direct = Grab();
    platform::FlipBuffers();

    ASSERT_EQ(platform::CreateCanvas(60, kWidth, kHeight), 60);
    ASSERT_TRUE(platform::BeginCanvas(60));
    drawLayers();
    platform::EndCanvas();
    // Composing leaves the screen alone; the canvas then comes out in one opaque copy.
    platform::DisplaySprite(60, 0, 0);
    const Pixels composed = Grab();
    int differing = 0;
    for (size_t i = 0; i < direct.argb.size(); ++i)
        differing += direct.argb[i] != composed.argb[i];
    EXPECT_EQ(differing, 0);

    // A canvas is no picture to copy, zoom, draw text on or save.
    EXPECT_EQ(platform::CopySprite(60, 61), platform::kNoSprite);
    platform::ZoomSprite(60, 10, 10);
    EXPECT_EQ(platform::SpriteWidth(60), kWidth);
    EXPECT_FALSE(platform::StartDrawing(60));
    EXPECT_FALSE(platform::SaveSpriteAsBmp(60, platform::TempDir() + "canvas.bmp"));
}

// Two frames in a row: the second is spared only where it would show the very pixels the
// first shows; whatever it is spared or not, the screen then shows what it draws.
struct RepeatCase {
    const char* name;
    void (*between)();  // what happens to the sprites between the two frames
    bool moved;         // the second frame draws sprite 1 one pixel further right
    bool fainter;       // ... at a lower intensity
    bool spared;
};

const RepeatCase kRepeatCases[] = {
    {"nothing changes", [] {}, false, false, true},
    {"the sprite moves", [] {}, true, false, false},
    {"the sprite fades", [] {}, false, true, false},
    {"text or pictures drawn onto it",
     [] {
         ASSERT_TRUE(platform::StartDrawing(1));
         platform::DrawSpriteOnto(2, 3, 3);
         platform::StopDrawing();
     },
     false, false, false},
    {"zoomed", [] { platform::ZoomSprite(1, 30, 20); }, false, false, false},
    {"a new picture under its number", [] { platform::CopySprite(2, 1); }, false, false, false},
    {"a sprite not shown is drawn on",
     [] {
         ASSERT_TRUE(platform::StartDrawing(3));
         platform::DrawSpriteOnto(2, 3, 3);
         platform::StopDrawing();
     },
     false, false, true},
};

TEST_F(Screen, AFrameThatRepeatsTheOneShownIsNotDrawnAgain) {
    for (const RepeatCase& c : kRepeatCases) {
        SCOPED_TRACE(c.name);
        Make(1, Filled(40, 30, 0xC0336699u));
        Make(2, Filled(12, 12, 0xFF00FF00u));
        Make(3, Filled(kWidth, kHeight, kWhite));
        Make(4, Filled(kWidth, kHeight, kRed));
        auto drawFrame = [&](bool second) {
            platform::DisplaySprite(4, 0, 0);
            platform::DisplayTransparentSprite(1, 10 + (second && c.moved), 10,
                                               second && c.fainter ? 200 : 255);
            platform::DisplayTransparentSprite(2, 60, 40);
            platform::FlipBuffers();
        };
        drawFrame(false);
        c.between();
        const int spared = platform::testing::SparedFrames();
        drawFrame(true);
        EXPECT_EQ(platform::testing::SparedFrames() - spared, c.spared ? 1 : 0);
        const uint64_t shown = platform::testing::ShownFrameHash();
        // The same frame after one that shares nothing with it, so drawn whole.
        platform::DisplaySprite(3, 0, 0);
        platform::FlipBuffers();
        drawFrame(true);
        EXPECT_EQ(platform::testing::ShownFrameHash(), shown);
    }
}

TEST_F(Screen, AFrameIsDrawnAgainOnAScreenThatDoesNotKeepIt) {
    Make(1, Filled(40, 30, 0xC0336699u));
    for (int i = 0; i < 2; ++i) {
        platform::DisplaySprite(1, 10, 10);
        platform::FlipBuffers();
    }
    const int spared = platform::testing::SparedFrames();
    // A frame drawn on the last one leaves the screen's picture unknown to the next.
    ASSERT_TRUE(platform::ContinueLastFrame());
    platform::DisplaySprite(1, 10, 10);
    platform::FlipBuffers();
    platform::DisplaySprite(1, 10, 10);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::SparedFrames(), spared);
    // A new screen knows nothing of what the old one showed.
    platform::CloseScreen();
    ASSERT_TRUE(platform::OpenWindowedScreen());
    Make(1, Filled(40, 30, 0xC0336699u));
    platform::DisplaySprite(1, 10, 10);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::SparedFrames(), spared);
}

// A frame drawn on the last one is sent to the window only where its draws went, each
// changed pixel within; one that drew nothing sends nothing, and one whose window was
// uncovered meanwhile sends all of it.
TEST_F(Screen, AFrameDrawnOnTheLastIsSentOutOnlyWhereItsDrawsWent) {
    const Pixels backdrop = Backdrop();
    Make(1, backdrop);
    Make(2, Filled(16, 16, 0xC0F0E000u));
    Make(3, Filled(30, 20, 0xFF3060A0u));
    auto wholeFrame = [] {
        platform::DisplaySprite(1, 0, 0);
        platform::FlipBuffers();
    };
    using Part = std::tuple<int, int, int, int>;
    auto sent = [] {
        std::vector<Part> parts;
        for (const auto& part : platform::testing::LastPresentedParts())
            parts.emplace_back(part.x, part.y, part.width, part.height);
        return parts;
    };
    const std::vector<Part> all{{0, 0, kWidth, kHeight}};
    wholeFrame();
    EXPECT_EQ(sent(), all);

    // A card fading at one place, a picture put back at another, one moved off the edge.
    const std::vector<uint32_t> before = platform::testing::ShownFramePixels();
    const int partly = platform::testing::PartlyPresentedFrames();
    ASSERT_TRUE(platform::ContinueLastFrame());
    platform::DisplaySpriteArea(1, 20, 10, 16, 16);
    platform::DisplayTransparentSprite(2, 20, 10, 100);
    platform::DisplayTransparentSprite(3, 140, 90);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::PartlyPresentedFrames(), partly + 1);
    // The card over the picture put back is one part with it; the picture at the edge
    // is sent only where it is on screen.
    EXPECT_EQ(sent(), (std::vector<Part>{{20, 10, 16, 16}, {140, 90, kWidth - 140, 20}}));
    const std::vector<uint32_t> after = platform::testing::ShownFramePixels();
    EXPECT_NE(after, before);
    EXPECT_EQ(ChangedOutsidePresented(before, after), 0);

    ASSERT_TRUE(platform::ContinueLastFrame());
    platform::FlipBuffers();
    EXPECT_TRUE(sent().empty()) << "nothing drawn, nothing sent";

    wholeFrame();
    ASSERT_TRUE(platform::ContinueLastFrame());
    platform::DisplayTransparentSprite(2, 50, 50, 200);
    ASSERT_TRUE(platform::testing::InjectWindowEvent("exposed"));
    platform::FlipBuffers();
    EXPECT_EQ(sent(), all);

    // Draws put off before it went on from the last frame are made whole then: all of it.
    wholeFrame();
    platform::DisplaySprite(1, 0, 0);
    ASSERT_TRUE(platform::ContinueLastFrame());
    platform::DisplayTransparentSprite(2, 50, 50, 200);
    platform::FlipBuffers();
    EXPECT_EQ(sent(), all);
}

// A part of a screen picture put back where something changed may reach off the screen:
// only the part on it is copied, each pixel to its own place.
TEST_F(Screen, APartReachingOffTheScreenIsCopiedPixelForPixel) {
    Make(4, Filled(kWidth, kHeight, kRed));
    Pixels halves = Filled(kWidth, kHeight, kWhite);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 130; x < kWidth; ++x)
            halves.argb[y * kWidth + x] = 0xFF00FF00u;
    Make(3, halves);
    platform::DisplaySprite(4, 0, 0);
    platform::FlipBuffers();
    ASSERT_TRUE(platform::ContinueLastFrame());
    platform::DisplaySpriteArea(3, 100, 80, 100, 100);
    const Pixels frame = Grab();
    for (const auto& [x, y, argb] :
         {std::tuple{99, 100, kRed}, std::tuple{100, 79, kRed}, std::tuple{120, 100, kWhite},
          std::tuple{129, 119, kWhite}, std::tuple{140, 100, 0xFF00FF00u},
          std::tuple{159, 80, 0xFF00FF00u}})
        EXPECT_EQ(frame.argb[y * kWidth + x], argb) << x << "," << y;
    platform::FlipBuffers();
}

// Letting go of the pixels gives their memory back, not only their contents.
TEST_F(Screen, ASpriteThatLetsGoOfItsPixelsGivesTheirMemoryBack) {
    ASSERT_EQ(platform::CreateSprite(1, 2000, 2000), 1);
    platform::ZoomSprite(1, 20, 20);
    const int64_t before = Allocated();
    platform::ReleaseSpritePixels(1);
    // Kept until the drawn picture is made, then given back: all but the little the
    // 20 x 20 copy takes.
    EXPECT_LT(before - Allocated(), int64_t{2000} * 2000 * 4 / 10);
    platform::DisplaySprite(1, 0, 0);
    EXPECT_GE(before - Allocated(), int64_t{2000} * 2000 * 4 * 9 / 10);
    EXPECT_EQ(platform::SpriteWidth(1), 20);
}

// The studio logo is drawn once and then only kept on screen: its drawn picture goes once
// shown, and only a frame that draws it again (not one that repeats the last, nor the one
// that frees it) makes it again, from its PNG, with the very pixels it had.
TEST_F(Screen, APictureShedOnceShownComesBackTheSameWhenDrawnAgain) {
    // As the loading makes a screen picture: decoded, resized to the screen, kept drawn only.
    Pixels varied = Filled(400, 300, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            varied.argb[y * 400 + x] = 0xFF000000u | (x * 5 % 256) << 16 | (y * 3) << 8 | 0x40u;
    const std::string png = MakePng(varied);
    auto makeShed = [&](platform::SpriteId id, int width, int height) {
        const platform::ImageId image = platform::DecodePngImage(png.data(), png.size());
        ASSERT_TRUE(platform::ResizeImage(image, width, height));
        ASSERT_EQ(platform::CreateSpriteFromImage(id, image), id);
        platform::PrepareSprite(id);
        platform::ReleaseSpritePixels(id);
        platform::ShedSpriteOnceShown(id, png);
    };
    makeShed(1, kWidth, kHeight);
    Make(3, Filled(kWidth, kHeight, kWhite));
    const int remade = platform::testing::ShedPicturesRemade();
    platform::DisplaySprite(1, 0, 0);
    const Pixels first = Grab();
    platform::FlipBuffers();
    const uint64_t shown = platform::testing::ShownFrameHash();
    // Repeated, and repeated up to a change at the frame's end (the logo freed in its last
    // frame; here a sprite not drawn yet): nothing is made again.
    platform::DisplaySprite(1, 0, 0);
    platform::FlipBuffers();
    platform::DisplaySprite(1, 0, 0);
    platform::ZoomSprite(3, 20, 20);
    platform::DisplaySprite(3, 150, 110);
    EXPECT_EQ(Grab().At(5, 5), first.At(5, 5));
    EXPECT_EQ(Grab().At(155, 115), kWhite);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::ShedPicturesRemade(), remade);
    platform::ZoomSprite(3, -1, -1);
    platform::DisplaySprite(3, 0, 0);
    platform::FlipBuffers();
    platform::DisplaySprite(1, 0, 0);
    EXPECT_EQ(Grab().argb, first.argb);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::ShownFrameHash(), shown);
    EXPECT_EQ(platform::testing::ShedPicturesRemade(), remade + 1);
    platform::DisplaySprite(1, 0, 0);
    platform::FreeSprite(1);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::ShownFrameHash(), shown);
    EXPECT_EQ(platform::testing::ShedPicturesRemade(), remade + 1);

    // Its memory goes once shown: a big picture's drawn copy, all of it.
    makeShed(2, 1000, 1000);
    const int64_t before = Allocated();
    platform::DisplaySprite(2, 0, 0);
    platform::FlipBuffers();
    EXPECT_GE(before - Allocated(), int64_t{1000} * 1000 * 4 * 9 / 10);

    // A PNG that can no longer be decoded is tried once, not at every draw: nothing shows.
    makeShed(4, kWidth, kHeight);
    platform::ShedSpriteOnceShown(4, png.substr(0, png.size() / 2));
    platform::DisplaySprite(4, 0, 0);
    platform::FlipBuffers();
    const int tried = platform::testing::ShedPicturesRemade();
    for (int frame = 0; frame < 3; ++frame) {
        platform::DisplaySprite(3, 0, 0);
        platform::FlipBuffers();
        platform::DisplaySprite(4, 0, 0);
        platform::FlipBuffers();
    }
    EXPECT_EQ(platform::testing::ShedPicturesRemade(), tried + 1);
}

// A picture made later (the board's background, after the title intro) holds only its PNG
// until then, and is then the very picture its image resized to that size makes: made when
// first drawn, or over the flips after its decoding on another thread; opaque (resized
// straight into its texture, a band of rows at each flip) or not.
TEST_F(Screen, APictureMadeLaterIsTheOneItsImageMakes) {
    for (const uint32_t alpha : {0xFFu, 0x80u}) {
        SCOPED_TRACE(alpha);
        Pixels varied = Filled(400, 300, 0);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                varied.argb[y * 400 + x] =
                    alpha << 24 | (x * 5 % 256) << 16 | (y * 3 % 256) << 8 | ((x ^ y) & 0xFF);
        const std::string png = MakePng(varied);
        const platform::ImageId image = platform::DecodePngImage(png.data(), png.size());
        ASSERT_TRUE(platform::ResizeImage(image, kWidth, kHeight));
        ASSERT_EQ(platform::CreateSpriteFromImage(1, image), 1);
        platform::PrepareSprite(1);
        platform::ReleaseSpritePixels(1);
        Make(3, Filled(kWidth, kHeight, kRed));
        auto drawn = [&](platform::SpriteId id) {
            platform::DisplaySprite(3, 0, 0);
            platform::DisplaySprite(id, 0, 0);
            const Pixels frame = Grab();
            platform::FlipBuffers();
            return frame.argb;
        };
        const auto expected = drawn(1);

        // Made when first drawn.
        ASSERT_EQ(platform::CreateSpriteMadeLater(2, png, kWidth, kHeight), 2);
        EXPECT_EQ(platform::SpriteWidth(2), kWidth);
        EXPECT_EQ(platform::SpriteHeight(2), kHeight);
        EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(2));
        platform::FlipBuffers();
        EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(2));
        EXPECT_EQ(drawn(2), expected);

        // Made at a flip once decoded ahead, and kept from then on.
        ASSERT_EQ(platform::CreateSpriteMadeLater(4, png, kWidth, kHeight), 4);
        platform::MakeSpriteSoon(4);
        for (int i = 0; i < 500 && !platform::testing::SpriteHoldsDrawnPicture(4); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            platform::FlipBuffers();
        }
        EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(4));
        EXPECT_EQ(drawn(4), expected);
        platform::FlipBuffers();
        EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(4));
        EXPECT_EQ(drawn(4), expected);

        // Drawn while an opaque one is still being made a band of rows at each flip: the
        // rest is made at once, the same picture.
        ASSERT_EQ(platform::CreateSpriteMadeLater(6, png, kWidth, kHeight), 6);
        platform::MakeSpriteSoon(6);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // decoded by then
        for (int i = 0; i < 3; ++i)
            platform::FlipBuffers();
        EXPECT_EQ(platform::testing::SpriteHoldsDrawnPicture(6), alpha != 0xFF);
        EXPECT_EQ(drawn(6), expected);
        EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(6));

        // Being made, and drawn only off the screen in frames changed in part: it is made
        // all the same.
        ASSERT_EQ(platform::CreateSpriteMadeLater(7, png, kWidth, kHeight), 7);
        platform::MakeSpriteSoon(7);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 40; ++i) {
            platform::DisplaySprite(3, 0, 0);
            platform::DisplaySprite(7, kWidth + 5, 0);
            platform::DisplaySprite(1, i % 2 ? kWidth / 2 : kWidth, 0);
            platform::FlipBuffers();
        }
        EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(7));

        // Freed while its decoding is under way: nothing is left to make.
        ASSERT_EQ(platform::CreateSpriteMadeLater(5, png, kWidth, kHeight), 5);
        platform::MakeSpriteSoon(5);
        platform::FreeSprite(5);
        platform::FlipBuffers();
        EXPECT_FALSE(platform::SpriteExists(5));
    }
}

// A template kept packed gives the very copies an unpacked one gives, and keeps only its PNG:
// the first copy (which takes the pixels its creation decoded), a copy drawn on, a later
// copy decoded afresh and one decoded ahead on another thread.
TEST_F(Screen, APackedSpriteGivesTheSameCopiesAndHoldsNoPixels) {
    Pixels varied = Filled(300, 200, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            varied.argb[y * 300 + x] = static_cast<uint32_t>((x + y) % 256) << 24 |
                                       (x % 256) << 16 | (y % 256) << 8 | ((x * y) & 0xFF);
    const std::string png = MakePng(varied);
    ASSERT_EQ(platform::CreateSpriteFromPng(1, png.data(), png.size()), 1);
    ASSERT_EQ(platform::CreatePackedSpriteFromPng(2, png.data(), png.size()), 2);
    EXPECT_EQ(platform::SpriteWidth(2), 300);
    EXPECT_EQ(platform::SpriteHeight(2), 200);
    EXPECT_FALSE(platform::StartDrawing(2));  // no pixels to draw on
    ASSERT_EQ(platform::CopySprite(1, 3), 3);
    auto differing = [](platform::SpriteId a, platform::SpriteId b) {
        int count = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                count += platform::SpritePixel(a, x, y) != platform::SpritePixel(b, x, y);
        return count;
    };
    ASSERT_EQ(platform::CopySprite(2, 4), 4);
    EXPECT_EQ(differing(3, 4), 0);
    EXPECT_EQ(platform::SpritePixel(4, 150, 100), varied.At(150, 100));
    const platform::ImageId paint = platform::DecodePngImage(png.data(), png.size());
    ASSERT_TRUE(platform::StartDrawing(4));
    platform::DrawImage(paint, 7, 5);
    platform::StopDrawing();
    platform::FreeImage(paint);
    EXPECT_NE(differing(3, 4), 0);
    ASSERT_EQ(platform::CopySprite(2, 5), 5);
    EXPECT_EQ(differing(3, 5), 0);
    for (int n = 0; n < 3; ++n) {
        platform::DecodeCopyAhead(2);
        platform::DecodeCopyAhead(2);  // one decoding at a time
        ASSERT_EQ(platform::CopySprite(2, 6), 6);
        EXPECT_EQ(differing(3, 6), 0);
    }
    // Gone while its next copy is being decoded: the decoding ends on its own copy of the PNG.
    platform::DecodeCopyAhead(2);
    platform::FreeSprite(2);
    EXPECT_EQ(platform::CopySprite(2, 7), platform::kNoSprite);
    EXPECT_EQ(platform::CreatePackedSpriteFromPng(8, "not a png", 9), platform::kNoSprite);
}

// A size made ahead shows what zooming there on the spot shows, also after the sprite was
// drawn on in between (which the size made ahead must not outlive).
TEST_F(Screen, ASizeMadeAheadLooksAsTheZoomMadeOnTheSpot) {
    Pixels varied = Filled(90, 60, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            varied.argb[y * 90 + x] = static_cast<uint32_t>(255 - x) << 24 | (x * 2) << 16 |
                                      (y * 4) << 8 | ((x * y) & 0xFF);
    for (bool drawnOn : {false, true}) {
        SCOPED_TRACE(drawnOn ? "drawn on after" : "as made");
        Make(1, varied);
        Make(2, varied);
        Make(3, Filled(8, 8, 0xFF0000FFu));
        platform::PrepareSpriteSize(1, 41, 27);
        if (drawnOn) {
            for (platform::SpriteId id : {1, 2}) {
                ASSERT_TRUE(platform::StartDrawing(id));
                platform::DrawSpriteOnto(3, 20, 20);
                platform::StopDrawing();
            }
        }
        platform::ZoomSprite(1, 41, 27);
        platform::ZoomSprite(2, 41, 27);
        Background(kWhite);
        platform::DisplayTransparentSprite(2, 5, 5);
        const Pixels onTheSpot = Grab();
        platform::FlipBuffers();
        Background(kWhite);
        platform::DisplayTransparentSprite(1, 5, 5);
        EXPECT_EQ(Grab().argb, onTheSpot.argb);
        platform::FlipBuffers();
    }
}

// A picture made a band a call is not made by the first call, and once made it is the very
// picture PrepareSprite makes at once: shrunk, grown to several bands, zoomed anew or drawn
// on while under way.
TEST_F(Screen, APictureMadeInStepsIsTheOneMadeAtOnce) {
    Pixels varied = Filled(90, 60, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            varied.argb[y * 90 + x] = static_cast<uint32_t>(255 - x) << 24 | (x * 2) << 16 |
                                      (y * 4) << 8 | ((x * y) & 0xFF);
    struct Case {
        const char* what;
        int width, height;  // zoomed to this size first
        int midway;         // 0, or 1: zoomed to 41 x 27 after two calls, 2: drawn on then
    };
    const Case cases[] = {
        {"shrunk", 41, 27, 0},
        {"grown to several bands", 700, 400, 0},
        {"zoomed anew midway", 700, 400, 1},
        {"drawn on midway", 700, 400, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(1, varied);
        Make(2, varied);
        Make(3, Filled(8, 8, 0xFF0000FFu));
        platform::ZoomSprite(1, c.width, c.height);
        platform::ZoomSprite(2, c.width, c.height);
        EXPECT_FALSE(platform::PrepareSpriteInSteps(1));
        EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(1)) << "made at the first call";
        EXPECT_FALSE(platform::PrepareSpriteInSteps(1));
        if (c.midway == 1) {
            platform::ZoomSprite(1, 41, 27);
            platform::ZoomSprite(2, 41, 27);
        }
        if (c.midway == 2) {
            for (platform::SpriteId id : {1, 2}) {
                ASSERT_TRUE(platform::StartDrawing(id));
                platform::DrawSpriteOnto(3, 20, 20);
                platform::StopDrawing();
            }
        }
        int calls = 0;
        while (calls < 1000 && !platform::PrepareSpriteInSteps(1))
            ++calls;
        EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(1));
        platform::PrepareSprite(2);
        for (int x : {-300, 5}) {
            Background(kWhite);
            platform::DisplayTransparentSprite(2, x, 5);
            const Pixels atOnce = Grab();
            platform::FlipBuffers();
            Background(kWhite);
            platform::DisplayTransparentSprite(1, x, 5);
            EXPECT_EQ(Grab().argb, atOnce.argb) << "at x " << x;
            platform::FlipBuffers();
        }
    }
}

TEST_F(Screen, ClosingTheScreenLosesCanvases) {
    ASSERT_EQ(platform::CreateCanvas(60, kWidth, kHeight), 60);
    const int generation = platform::CanvasGeneration();
    platform::CloseScreen();
    EXPECT_FALSE(platform::SpriteExists(60));
    EXPECT_NE(platform::CanvasGeneration(), generation);
    EXPECT_FALSE(platform::BeginCanvas(60));
    ASSERT_TRUE(platform::OpenWindowedScreen());
}

TEST(DesktopDeathTest, KnownBeforeTheSpriteFacilityStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(platform::DisplayCount() >= 1 && platform::DesktopWidth() > 0 &&
                                  platform::DesktopHeight() > 0 && platform::InitSprite()
                              ? 0
                              : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
