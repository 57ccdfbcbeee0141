// Sprites on a headless screen: opaque and alpha display with intensity, zoom sizes and
// quality, copies, the screen grab and the BMP it is saved as.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "screen_fixture.h"

namespace {

using namespace sprite_tests;
using namespace test_pictures;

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

// The run log asks about the desktop before the sprite facility is started.
TEST(DesktopDeathTest, KnownBeforeTheSpriteFacilityStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(platform::DisplayCount() >= 1 && platform::DesktopWidth() > 0 &&
                                  platform::DesktopHeight() > 0 && platform::InitSprite()
                              ? 0
                              : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
