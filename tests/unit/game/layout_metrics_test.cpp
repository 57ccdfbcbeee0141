// Aspect classes and board metrics against the worked examples.
#include "display/layout_metrics.h"

#include <gtest/gtest.h>

#include "settings/resolutions.h"

namespace {

// Width, height and expected aspect class; UltraWideAndCustomShapesFitTheBoard sets the class to 0
// and does not read it.
struct AspectCase {
    int width, height, aspectClass;
};

// Near-16:9 sizes such as 1366x768 and 1360x768 count as 16:9, while 1280x768 and 1024x600 are
// custom. 4096x2160 has its own wide class, and 3840x1600 is custom although it is wide.
TEST(ClassifyAspect, WorkedExamples) {
    const AspectCase cases[] = {
        {1920, 1080, Aspect16x9},   {1366, 768, Aspect16x9},       {1360, 768, Aspect16x9},
        {1024, 768, Aspect4x3},     {800, 600, Aspect4x3},         {1280, 1024, Aspect5x4},
        {1680, 1050, Aspect16x10},  {2560, 1600, Aspect16x10},     {2160, 1440, Aspect3x2},
        {4096, 2160, AspectWide},   {2560, 1080, AspectUltraWide}, {3440, 1440, AspectUltraWide},
        {3840, 1600, AspectCustom}, {1280, 768, AspectCustom},     {1024, 600, AspectCustom},
    };
    for (const AspectCase& c : cases) {
        EXPECT_EQ(ClassifyAspect(c.width, c.height), c.aspectClass) << c.width << "x" << c.height;
    }
}

TEST(ClassifyAspect, EveryWindowSizeIsSixteenByNine) {
    // Fills ResolutionList first; indexes run from 0 through kResolutionLastIndex inclusive.
    BuildResolutionList();
    for (int i = 0; i <= kResolutionLastIndex; ++i) {
        EXPECT_EQ(ClassifyAspect(ResolutionWidth(i), ResolutionHeight(i)), Aspect16x9)
            << ResolutionList[i].Text;
    }
}

// A zero in either dimension classifies as custom.
TEST(ClassifyAspect, DegenerateSizesAreCustom) {
    EXPECT_EQ(ClassifyAspect(1280, 0), AspectCustom);
    EXPECT_EQ(ClassifyAspect(0, 720), AspectCustom);
}

// Screen size, then the expected tile size and board offsets.
struct BoardCase {
    int width, height, tileSize, offsetX, offsetY;
};

TEST(ComputeBoardMetrics, WorkedExamples) {
    // 3840x2160 and 4096x2160 both give tile 350; the wider screen only shifts OffsetX, from 125
    // to 253, which is (4096 - 3840) / 2 = 128 more. On 1024x768 the spare room goes to OffsetY,
    // 83.
    const BoardCase cases[] = {
        {1920, 1080, 170, 65, 5},  {1280, 720, 110, 45, 5},  {1366, 768, 118, 48, 5},
        {3840, 2160, 350, 125, 5}, {1024, 768, 92, 7, 83},   {1280, 1024, 118, 5, 133},
        {1680, 1050, 158, 5, 26},  {2160, 1440, 206, 5, 77}, {4096, 2160, 350, 253, 5},
        {2560, 1600, 246, 5, 37},
    };
    for (const BoardCase& c : cases) {
        LayoutMetrics m;
        // The class is computed first and passed in, as the game does.
        ComputeBoardMetrics(c.width, c.height, ClassifyAspect(c.width, c.height), m);
        EXPECT_EQ(m.TileSize, c.tileSize) << c.width << "x" << c.height;
        EXPECT_EQ(m.OffsetX, c.offsetX) << c.width << "x" << c.height;
        EXPECT_EQ(m.OffsetY, c.offsetY) << c.width << "x" << c.height;
    }
}

// Ultra-wide and odd shapes take the size of the dimension that limits the board, so the
// whole board stays on screen whatever the previous screen was.
TEST(ComputeBoardMetrics, UltraWideAndCustomShapesFitTheBoard) {
    // Includes 800x1280, which is taller than wide.
    const AspectCase shapes[] = {{2560, 1080, 0}, {3440, 1440, 0}, {3840, 1600, 0},
                                 {1280, 768, 0},  {1024, 600, 0},  {800, 1280, 0}};
    for (const AspectCase& s : shapes) {
        LayoutMetrics m;
        m.TileSize = 999;  // a previous, larger screen must not leak into this one
        ComputeBoardMetrics(s.width, s.height, ClassifyAspect(s.width, s.height), m);
        EXPECT_GT(m.TileSize, 0) << s.width << "x" << s.height;
        EXPECT_GE(m.OffsetX, 5) << s.width << "x" << s.height;
        EXPECT_GE(m.OffsetY, 5) << s.width << "x" << s.height;
        // The board's right and bottom edges must fit inside the screen.
        EXPECT_LE(m.OffsetX + (m.TileSize + kCellGap) * kBoardColumns - 5, s.width);
        EXPECT_LE(m.OffsetY + (m.TileSize + kCellGap) * kBoardRows - 5, s.height);
    }
    LayoutMetrics m;
    // 2560x1080 keeps the 1920x1080 tile of 170, limited by its height, and centres the board.
    // OffsetX is 1280 - 900 + 5 = 385; the same formula gives 960 - 900 + 5 = 65 for 1920x1080,
    // matching the table above.
    ComputeBoardMetrics(2560, 1080, AspectUltraWide, m);
    EXPECT_EQ(m.TileSize, 170);
    EXPECT_EQ(m.OffsetX, 2560 / 2 - 900 + 5);
}

}  // namespace
