// What sprites hold: runs instead of textures, pixels let go of, pictures shed once shown
// or made later, packed sources of copies and sizes made ahead, each drawn as its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "screen_fixture.h"

namespace {

using namespace sprite_tests;
using namespace test_pictures;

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
    EXPECT_EQ(platform::SpritePixel(1, 30, 4), 0u) << "its runs made at once, its pixels let go";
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
// Letting go of its pixels, a sprite is made at once at its drawn size: the frame that
// first shows it costs no more than others, and the pixels go then, not at that frame.
TEST_F(Screen, ASpriteLettingGoOfItsPixelsIsMadeAtOnce) {
    Make(1, Filled(20, 20, 0xFF336699u));
    platform::ZoomSprite(1, 10, 10);
    platform::ReleaseSpritePixels(1);
    EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(1));
    EXPECT_EQ(platform::SpritePixel(1, 0, 0), 0u) << "its pixels went once it was made";
    platform::DisplaySprite(1, 5, 5);
    const Pixels frame = Grab();
    EXPECT_EQ(frame.argb[9 * kWidth + 9], 0xFF336699u);
    EXPECT_EQ(frame.argb[15 * kWidth + 15], 0xFF000000u);
    platform::FlipBuffers();
}

// Letting go of the pixels gives their memory back, not only their contents.
TEST_F(Screen, ASpriteThatLetsGoOfItsPixelsGivesTheirMemoryBack) {
    ASSERT_EQ(platform::CreateSprite(1, 2000, 2000), 1);
    platform::ZoomSprite(1, 20, 20);
    const int64_t before = Allocated();
    platform::ReleaseSpritePixels(1);
    // The drawn picture is made at once and the pixels given back: all but the little the
    // 20 x 20 copy takes.
    EXPECT_GE(before - Allocated(), int64_t{2000} * 2000 * 4 * 9 / 10);
    platform::DisplaySprite(1, 0, 0);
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

}  // namespace
