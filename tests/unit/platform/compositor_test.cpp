// What a frame draws and sends: a frame that repeats the shown one is not drawn, one changed
// in part is drawn and sent only there, and a canvas shows the very pixels of its draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "screen_fixture.h"

namespace {

using namespace sprite_tests;
using namespace test_pictures;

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
    // A new screen knows nothing of what the old one showed.
    platform::CloseScreen();
    ASSERT_TRUE(platform::OpenWindowedScreen());
    Make(1, Filled(40, 30, 0xC0336699u));
    platform::DisplaySprite(1, 10, 10);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::SparedFrames(), spared);
}

// A frame that changed in places far apart is sent to the window as that many parts, each
// changed pixel within; one whose window was uncovered meanwhile is sent whole.
TEST_F(Screen, AFrameChangedInPlacesIsSentOutOnlyThere) {
    const Pixels backdrop = Backdrop();
    Make(1, backdrop);
    Make(2, Filled(16, 16, 0xC0F0E000u));
    Make(3, Filled(30, 20, 0xFF3060A0u));
    // The backdrop, a card at (20, 10) at `level` and a picture whose left edge is at `edge`.
    auto frame = [](int level, int edge) {
        platform::DisplaySprite(1, 0, 0);
        platform::DisplayTransparentSprite(2, 20, 10, level);
        platform::DisplayTransparentSprite(3, edge, 90);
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
    frame(255, 130);
    EXPECT_EQ(sent(), all);

    // A card fading at one place, a picture moving off the edge at another.
    const std::vector<uint32_t> before = platform::testing::ShownFramePixels();
    const int partly = platform::testing::PartlyPresentedFrames();
    frame(100, 140);
    EXPECT_EQ(platform::testing::PartlyPresentedFrames(), partly + 1);
    // Where the picture was and is now is one part, sent only where it is on screen.
    EXPECT_EQ(sent(), (std::vector<Part>{{20, 10, 16, 16}, {130, 90, kWidth - 130, 20}}));
    const std::vector<uint32_t> after = platform::testing::ShownFramePixels();
    EXPECT_NE(after, before);
    EXPECT_EQ(ChangedOutsidePresented(before, after), 0);

    frame(60, 140);
    EXPECT_EQ(sent(), (std::vector<Part>{{20, 10, 16, 16}})) << "only the card changed";

    ASSERT_TRUE(platform::testing::InjectWindowEvent("exposed"));
    frame(30, 140);
    EXPECT_EQ(sent(), all);
}

// A sprite changed once its frame is drawn (the intro's logo zoomed for the next frame)
// still lets that frame be drawn and sent only where it changed, looking as drawn whole.
TEST_F(Screen, ASpriteChangedAfterItsFrameIsDrawnLeavesThatFrameSentInPart) {
    Make(1, Backdrop());
    Make(2, Filled(16, 16, 0xC0F0E000u));
    Make(3, Filled(kWidth, kHeight, kWhite));
    auto frame = [](int x) {
        platform::DisplaySprite(1, 0, 0);
        platform::DisplayTransparentSprite(2, x, 10);
    };
    frame(20);
    platform::FlipBuffers();
    const int partly = platform::testing::PartlyPresentedFrames();
    frame(30);
    platform::ZoomSprite(2, 8, 8);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::PartlyPresentedFrames(), partly + 1);
    const auto sent = platform::testing::LastPresentedParts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::tuple(sent[0].x, sent[0].y, sent[0].width, sent[0].height),
              std::tuple(20, 10, 26, 16));
    const std::vector<uint32_t> inPart = platform::testing::ShownFramePixels();
    // The same frame drawn whole, after one that shares nothing with it.
    platform::DisplaySprite(3, 0, 0);
    platform::FlipBuffers();
    platform::ZoomSprite(2, -1, -1);
    frame(30);
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::ShownFramePixels(), inPart);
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
    platform::DisplaySprite(4, 0, 0);
    platform::DisplaySpriteArea(3, 100, 80, 100, 100);
    const Pixels frame = Grab();
    for (const auto& [x, y, argb] :
         {std::tuple{99, 100, kRed}, std::tuple{100, 79, kRed}, std::tuple{120, 100, kWhite},
          std::tuple{129, 119, kWhite}, std::tuple{140, 100, 0xFF00FF00u},
          std::tuple{159, 80, 0xFF00FF00u}})
        EXPECT_EQ(frame.argb[y * kWidth + x], argb) << x << "," << y;
    platform::FlipBuffers();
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

}  // namespace
