// The screen table as the shell reads it: each choice of the player leads to one screen,
// the screens keep the game's numbering, and the panels are made once each, the main menu's
// first.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "panels/main_menu.h"
#include "shell/screens.h"

namespace {

// Choices that move to no screen: they end the game or apply the settings.
bool MovesToNoScreen(Action action) {
    return action == Action::Quit || action == Action::ApplySettings;
}

TEST(ScreenTable, EveryChoiceLeadsToOneScreen) {
    // None marks a row's unused openings.
    for (int a = 1; a < static_cast<int>(Action::Count); ++a) {
        const Action action = static_cast<Action>(a);
        int screens = 0;
        for (const ScreenRow* row : kScreens)
            for (const Opening& opening : row->openings)
                if (opening.action == action) ++screens;
        EXPECT_EQ(screens, MovesToNoScreen(action) ? 0 : 1) << "action " << a;
    }
}

TEST(ScreenTable, KeepsTheGameNumbering) {
    // The numbers the game has always given its screens; a new screen takes the next.
    const struct {
        int value;
        const ScreenRow* row;
    } kCases[] = {
        {0, &kStudioLogoScreen},  {1, &kTitleIntroScreen},
        {2, &kMainMenuScreen},    {3, &kHelpScreen},
        {4, &kCreditsScreen},     {5, &kSettingsScreen},
        {6, &kQuitConfirmScreen}, {7, &kPlayingScreen},
        {8, &kGameMenuScreen},    {9, &kGameQuitConfirmScreen},
        {10, &kFinishedScreen},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(kScreens[c.value], c.row) << "screen " << c.value;
}

TEST(ScreenTable, MakesEachPanelOnceMainMenuFirst) {
    const std::vector<const PanelMaking*> panels = ScreenPanels();
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.front(), &kMainMenuMaking);
    EXPECT_EQ(std::set<const PanelMaking*>(panels.begin(), panels.end()).size(), panels.size());
    for (const ScreenRow* row : kScreens) {
        if (!row->panel) continue;
        EXPECT_NE(std::find(panels.begin(), panels.end(), row->panel), panels.end());
        // The game's reset reaches every panel.
        EXPECT_NE(row->panel->reset, nullptr);
    }
}

}  // namespace
