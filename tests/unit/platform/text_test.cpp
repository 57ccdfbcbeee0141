// Text drawn onto sprites: faces found by family name, sizes at the display's DPI, the
// reported box holding the ink, and clean colour at antialiased edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "test_pictures.h"

namespace {

using namespace test_pictures;

const std::string kBaloo =
    std::string(TANDREL_SOURCE_DIR) +
    "/data/node_modules/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right/bottom exclusive
    int maxAlpha = 0;
};

Ink FindInk(platform::SpriteId id, int width, int height) {
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int alpha = Alpha(platform::SpritePixel(id, x, y));
            if (alpha == 0) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
            ink.maxAlpha = std::max(ink.maxAlpha, alpha);
        }
    return ink;
}

class Text : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::InitSprite());
        // The second file first, so "the first registered face" is not the answer by luck.
        if (platform::FileExists(kDejaVu)) platform::RegisterFontFile(kDejaVu);
        if (platform::FileExists(kBaloo)) platform::RegisterFontFile(kBaloo);
    }
    void SetUp() override {
        if (!platform::FileExists(kBaloo)) GTEST_SKIP() << "no Baloo 2 font file at " << kBaloo;
    }
    void TearDown() override { platform::CloseScreen(); }
};

struct FaceCase {
    const char* asked;
    const char* family;
};

TEST_F(Text, FacesResolveByFamilyName) {
    if (!platform::FileExists(kDejaVu)) GTEST_SKIP() << "needs DejaVu Sans too";
    const FaceCase cases[] = {
        {"Baloo", "Baloo 2"},    // the game's request, the shipped file's family
        {"Baloo 2", "Baloo 2"},  // exact
        {"baloo", "Baloo 2"},    // letter case does not matter
        {"DejaVu Sans", "DejaVu Sans"}, {"DejaVu", "DejaVu Sans"},
        {"Balo", "DejaVu Sans"},  // not a whole word: the default, the first registered
        {"Arial", "DejaVu Sans"},       {"", "DejaVu Sans"},
    };
    for (const FaceCase& c : cases) {
        ASSERT_TRUE(platform::LoadFont(5, c.asked, 20, false)) << c.asked;
        EXPECT_EQ(platform::FontFamily(5), c.family) << c.asked;
    }
    EXPECT_FALSE(platform::LoadFont(40, "Baloo", 20, false));  // no such slot
    EXPECT_FALSE(platform::LoadFont(5, "Baloo", 0, false));
    EXPECT_FALSE(platform::RegisterFontFile("/no/such/font.ttf"));
}

// Draw one text on a transparent sprite: the box TextWidth x TextHeight at the drawing
// position holds all the ink, and the ink fills it across and (for "Hg") top to bottom.
TEST_F(Text, ReportedSizeIsTheDrawnSize) {
    for (int points : {30, 60, 130}) {
        for (bool bold : {false, true}) {
            ASSERT_TRUE(platform::LoadFont(0, "Baloo", points, bold));
            platform::DrawingFont(0);
            const std::string text = "Hg Mäßig Éjy";
            int width = platform::TextWidth(text), height = platform::TextHeight(text);
            ASSERT_GT(width, 0);
            ASSERT_GT(height, 0);
            EXPECT_LE(height, points * 96 / 72 * 12 / 10);  // not Baloo's tall line box
            ASSERT_EQ(platform::CreateSprite(1, width + 40, height + 200), 1);
            ASSERT_TRUE(platform::StartDrawing(1));
            platform::DrawText(20, 100, text, platform::Rgba{108, 49, 17, 255});
            platform::StopDrawing();
            Ink ink = FindInk(1, width + 40, height + 200);
            SCOPED_TRACE(std::to_string(points) + (bold ? " bold" : ""));
            EXPECT_GE(ink.left, 20);
            EXPECT_LE(ink.right, 20 + width);
            EXPECT_GE(ink.top, 100);
            EXPECT_LE(ink.bottom, 100 + height);
            EXPECT_LE(ink.left - 20 + (20 + width - ink.right), width / 10);
            EXPECT_LE(ink.top - 100 + (100 + height - ink.bottom), 4);
        }
    }
}

TEST_F(Text, PixelSizeFollowsPointsAtTheDisplayDpi) {
    EXPECT_EQ(platform::DisplayDpi(), 96);  // headless displays report none
    ASSERT_TRUE(platform::LoadFont(0, "Baloo", 30, false));
    platform::DrawingFont(0);
    int small = platform::TextWidth("Memory game");
    ASSERT_TRUE(platform::LoadFont(0, "Baloo", 60, false));
    int large = platform::TextWidth("Memory game");
    EXPECT_NEAR(large, 2 * small, 4);
    EXPECT_EQ(platform::TextWidth(""), 0);
    EXPECT_EQ(platform::TextHeight(""), 0);
}

// Antialiased edges on a transparent sprite keep the text's colour; only alpha fades.
TEST_F(Text, EdgesKeepTheirColour) {
    ASSERT_TRUE(platform::LoadFont(2, "Baloo", 35, true));
    platform::DrawingFont(2);
    ASSERT_EQ(platform::CreateSprite(1, 300, 80), 1);
    ASSERT_TRUE(platform::StartDrawing(1));
    platform::DrawText(5, 5, "Settings", platform::Rgba{219, 63, 81, 255});
    platform::StopDrawing();
    int partial = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x) {
            uint32_t p = platform::SpritePixel(1, x, y);
            if (Alpha(p) == 0) continue;
            if (Alpha(p) < 255) ++partial;
            EXPECT_EQ(p & 0x00FFFFFFu, 0x00DB3F51u) << x << "," << y;
        }
    EXPECT_GT(partial, 50);
}

TEST_F(Text, ColourAlphaScalesTheText) {
    ASSERT_TRUE(platform::LoadFont(4, "Baloo", 46, true));
    platform::DrawingFont(4);
    ASSERT_EQ(platform::CreateSprite(1, 300, 100), 1);
    ASSERT_TRUE(platform::StartDrawing(1));
    platform::DrawText(0, 0, "1920x1080", platform::Rgba{95, 95, 95, 95});
    platform::StopDrawing();
    EXPECT_NEAR(FindInk(1, 300, 100).maxAlpha, 95, 1);
}

TEST_F(Text, TextBlendsOverOpaquePixels) {
    ASSERT_TRUE(platform::LoadFont(0, "Baloo", 60, true));
    platform::DrawingFont(0);
    test_pictures::Pixels strip = Filled(200, 90, 0xFFF0E0C0u);
    std::string png = MakePng(strip);
    ASSERT_EQ(platform::CreateSpriteFromPng(58, png.data(), png.size()), 58);
    ASSERT_TRUE(platform::StartDrawing(58));
    platform::DrawText(0, 0, "Ig", platform::Rgba{108, 49, 17, 255});
    platform::StopDrawing();
    bool darker = false;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 200; ++x) {
            uint32_t p = platform::SpritePixel(58, x, y);
            EXPECT_EQ(Alpha(p), 255);
            darker = darker || p == 0xFF6C3111u;
        }
    EXPECT_TRUE(darker);
    EXPECT_FALSE(platform::StartDrawing(123));  // no such sprite
}

}  // namespace
