// A second start of the game in the same process, as the tests make them, begins from the
// start-up values: the panels and what the player sees are those of the first start, however
// the first was played.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/result_panel.h"
#include "headless_game.h"
#include "panels/game_menu.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "panels/settings_panel.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/screens.h"

namespace {

struct NamedPanel {
    const char* name;
    const Panel* panel;
};
const NamedPanel kPanels[] = {
    {"main menu", &MainMenuPanel}, {"in-game menu", &GameMenuPanel}, {"settings", &SettingsPanel},
    {"quit", &QuitPanel},          {"in-game quit", &GameQuitPanel}, {"help", &HelpPanel},
    {"credits", &CreditsPanel},    {"result", &ResultPanel},
};

constexpr SpriteId kHandedOut = platform::kMaxFixedSprite + 1;

struct Seen {
    std::vector<Panel> panels;
    std::vector<uint64_t> frames;  // the frame shown after each step of the play
};

std::string Describe(const Panel& p) {
    std::string text = "at " + std::to_string(p.state.x) + "," + std::to_string(p.state.y) +
                       " step " + std::to_string(p.state.step) + " slide " +
                       std::to_string(p.state.slide) + " hover " + std::to_string(p.state.hover) +
                       ", " + std::to_string(p.count) + " buttons from strip " +
                       std::to_string(p.firstStrip) + ":";
    for (const ButtonSlot& s : p.slots)
        text += " [" + std::to_string(s.sprite) + " " + std::to_string(s.x) + "," +
                std::to_string(s.y) + " " + std::to_string(s.hitLeft) + "," +
                std::to_string(s.hitTop) + "-" + std::to_string(s.hitRight) + "," +
                std::to_string(s.hitBottom) + "]";
    return text;
}

uint64_t NextFrame() {
    RunFramePass();
    platform::FlipBuffers();
    return platform::testing::ShownFrameHash();
}

// A start to the main menu at rest, then each reading panel and the settings opened, steered
// with the keyboard (its focus ring drawn) and closed with Escape.
Seen StartAndPlay() {
    Seen seen;
    headless::StartGame("second-start-home", headless::kWindowedPrefs);
    headless::ReachMainMenu();
    for (const NamedPanel& p : kPanels) {
        Panel panel = *p.panel;
        // Sprites the platform hands out are numbered afresh, never again the same.
        for (ButtonSlot& slot : panel.slots)
            if (slot.sprite > platform::kMaxFixedSprite) slot.sprite = kHandedOut;
        seen.panels.push_back(panel);
    }
    seen.frames.push_back(NextFrame());
    for (Action open : {Action::OpenHelp, Action::OpenCredits, Action::OpenSettings}) {
        FollowAction(open);
        headless::Passes(30);
        Navigate(Nav::Down);
        seen.frames.push_back(NextFrame());
        HandleEscape();
        headless::Passes(60);
        seen.frames.push_back(NextFrame());
    }
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    return seen;
}

TEST(SecondStart, BeginsFromStartUpValues) {
    if (!headless::HasGameData()) GTEST_SKIP() << "no game data";
    platform::SetClockForTests(1000);
    const Seen first = StartAndPlay();
    platform::Shutdown();
    platform::SetClockForTests(1000);
    const Seen second = StartAndPlay();
    platform::Shutdown();
    platform::SetClockForTests(-1);

    for (size_t i = 0; i < std::size(kPanels); ++i) {
        EXPECT_EQ(std::memcmp(&first.panels[i], &second.panels[i], sizeof(Panel)), 0)
            << kPanels[i].name << " panel: " << Describe(first.panels[i]) << " then "
            << Describe(second.panels[i]);
    }
    EXPECT_EQ(first.frames, second.frames);
}

}  // namespace
