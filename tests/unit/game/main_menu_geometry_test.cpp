// The main menu's layout, worked out by hand from the fitting and placement rules for
// the 1030 x 1404 template.
#include <gtest/gtest.h>

#include "panels/main_menu.h"

namespace {

struct MenuCase {
    int sw, sh;
    int width, height, x, step, restY, stripWidth, stripHeight;
    int row1Top;  // hit top of the first button relative to the panel
};

TEST(MainMenuGeometry, FittedPlacedAndStepped) {
    // 1280 x 720: height 7 * 65 = 455; width 7.2 * 65 * 1030 / 1404 = 343.33 -> 343.
    // 1920 x 1080: height 650; width 10.8 * 65 * 1030 / 1404 = 515 exactly.
    // 1024 x 768: the height truncates (7 * 65 = 455) but the width does not
    // (7.68 * 65 * 1030 / 1404 = 366.2), so the panel is a little wider than its template.
    const MenuCase cases[] = {
        {1280, 720, 343, 455, 469, 19, 721 - 25 * 19, 343, 30, 455 * 260 / 1404},
        {1920, 1080, 515, 650, 703, 27, 1081 - 25 * 27, 515, 45, 650 * 260 / 1404},
        {1024, 768, 366, 455, 329, 19, 769 - 25 * 19, 366, 32, 455 * 260 / 1404},
    };
    const int labels[kMainMenuButtons + 1] = {0, 200, 300, 150, 250, 120};
    for (const MenuCase& c : cases) {
        MainMenuGeometry g = ComputeMainMenuGeometry(c.sw, c.sh, 1030, 1404, labels);
        EXPECT_EQ(g.width, c.width) << c.sw;
        EXPECT_EQ(g.height, c.height) << c.sw;
        EXPECT_EQ(g.x, c.x) << c.sw;
        EXPECT_EQ(g.y, c.sh + 1) << c.sw;
        EXPECT_EQ(g.step, c.step) << c.sw;
        EXPECT_EQ(g.y - 25 * g.step, c.restY) << c.sw;
        EXPECT_EQ(g.stripWidth, c.stripWidth) << c.sw;
        EXPECT_EQ(g.stripHeight, c.stripHeight) << c.sw;
        EXPECT_EQ(g.slots[1].hitTop, c.row1Top) << c.sw;
        EXPECT_EQ(g.slots[1].hitBottom, c.row1Top + c.stripHeight) << c.sw;
        EXPECT_EQ(g.slots[1].y, c.sh + 1 + c.row1Top) << c.sw;
    }
}

TEST(MainMenuGeometry, HitRectanglesAreAsWideAsTheLabels) {
    const int labels[kMainMenuButtons + 1] = {0, 200, 300, 150, 250, 0};
    MainMenuGeometry g = ComputeMainMenuGeometry(1280, 720, 1030, 1404, labels);
    // x 469, width 343: left = 469 + 343 * 415 / 1030, right = 469 + 343 * 615 / 1030.
    EXPECT_EQ(g.slots[1].hitLeft, 469 + 138);
    EXPECT_EQ(g.slots[1].hitRight, 469 + 204);
    // Rows 460, 660, 860, 1060 of 1404.
    EXPECT_EQ(g.slots[2].hitTop, 455 * 460 / 1404);
    EXPECT_EQ(g.slots[5].hitTop, 455 * 1060 / 1404);
    // An empty label gives an empty hit area: the button can never be hovered.
    EXPECT_EQ(g.slots[5].hitLeft, g.slots[5].hitRight);
    // No two buttons overlap.
    for (int k = 1; k < kMainMenuButtons; ++k) {
        EXPECT_LE(g.slots[k].hitBottom, g.slots[k + 1].hitTop);
    }
}

TEST(PanelToolkit, HitTestIsStrictOnAllSides) {
    ButtonSlot slot;
    slot.hitLeft = 10;
    slot.hitTop = 20;
    slot.hitRight = 30;
    slot.hitBottom = 40;
    struct Probe {
        int x, y;
        bool hit;
    };
    const Probe probes[] = {{11, 21, true},  {29, 39, true},  {10, 30, false}, {30, 30, false},
                            {20, 20, false}, {20, 40, false}, {-1, -1, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(HitTest(slot, p.x, p.y), p.hit) << p.x << "," << p.y;
}

TEST(PanelToolkit, SlideOutReturnsExactlyBelowTheScreen) {
    Panel panel;
    panel.count = 2;
    panel.firstStrip = 24;
    panel.state = {100, 721, 19, 25, 0};
    panel.slots[1].sprite = 24;
    panel.slots[1].y = 800;
    panel.slots[2].sprite = 0;  // a hit area only: it does not move
    panel.slots[2].y = 5;
    for (int i = 0; i < 25; ++i)
        EXPECT_FALSE(StepSlide(panel));
    EXPECT_EQ(panel.state.y, 721 - 25 * 19);
    EXPECT_EQ(panel.state.slide, 0);
    EXPECT_FALSE(StepSlide(panel));  // at rest nothing moves
    panel.state.slide = -25;
    int ended = 0;
    for (int i = 0; i < 25; ++i)
        ended += StepSlide(panel) ? 1 : 0;
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(panel.state.y, 721);
    EXPECT_EQ(panel.slots[1].y, 800);
    EXPECT_EQ(panel.slots[2].y, 5);
}

TEST(PanelToolkit, HoverPicksTheFirstHitAndSwapsStrips) {
    Panel panel;
    panel.count = 3;
    panel.firstStrip = 24;
    for (int k = 1; k <= 3; ++k) {
        panel.slots[k] = {0, 0, 0, 0, k * 100, 1000, k * 100 + 50};
    }
    SelectButtonSprites(panel, 0);
    UpdateHover(panel, 500, 210);
    EXPECT_EQ(panel.state.hover, 2);
    EXPECT_EQ(panel.slots[2].sprite, 27);
    EXPECT_EQ(panel.slots[1].sprite, 24);
    UpdateHover(panel, 500, 175);  // the gap between buttons
    EXPECT_EQ(panel.state.hover, 0);
    EXPECT_EQ(panel.slots[2].sprite, 26);
    panel.state.slide = 5;  // sliding: hover stays as it is
    UpdateHover(panel, 500, 310);
    EXPECT_EQ(panel.state.hover, 0);
}

TEST(PanelToolkit, FitRules) {
    // Settings 1262 x 1120 at 720 px: 455 high, 455 * 1262 / 1120 = 512 wide.
    FittedSize s = FittedPanelSize(1262, 1120, FitRule::Integer65, 720, 0);
    EXPECT_EQ(s.height, 455);
    EXPECT_EQ(s.width, 512);
    // Help and credits 1272 x 1601 at 1080 px: 750 high, 750 * 1272 / 1601 = 595.
    s = FittedPanelSize(1272, 1601, FitRule::Integer75, 1080, 0);
    EXPECT_EQ(s.height, 750);
    EXPECT_EQ(s.width, 595);
    // The in-game menu takes the main menu's width: 515 * 1118 / 1030 = 559.0.
    s = FittedPanelSize(1030, 1118, FitRule::MainMenuWidth, 1080, 515);
    EXPECT_EQ(s.width, 515);
    EXPECT_EQ(s.height, 559);
    // Below 100 pixels of screen the percentage rules give a zero height.
    EXPECT_EQ(FittedPanelSize(1030, 1404, FitRule::Floating65, 99, 0).height, 0);
}

}  // namespace
