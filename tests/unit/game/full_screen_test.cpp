// The real game in full screen, headless: the click that acts once per press of the button,
// and the music paused while the screen was away playing on when it comes back.
#include <gtest/gtest.h>

#include "headless_game.h"
#include "panels/main_menu.h"
#include "panels/settings_panel.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "settings/game_settings.h"
#include "shell/screens.h"

namespace {

using headless::Passes;

class FullScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
        headless::StartGame("full-screen-home",
                            "[Settings]\r\nGameScreen = 0\r\nMusic = 1\r\nSounds = 1\r\n"
                            "Language = en_GB\r\n");
        prepared = true;
        headless::ReachMainMenu();
        ASSERT_EQ(Settings.GameScreen, Fullscreen);
    }
    void TearDown() override {
        platform::testing::SimulateScreenAway(false);
        if (prepared) platform::Shutdown();
        prepared = false;
    }
    // The game's own pointer over a button, as the mouse's moves would put it.
    static void PointAt(const ButtonSlot& slot) {
        platform::MoveMouse((slot.hitLeft + slot.hitRight) / 2, (slot.hitTop + slot.hitBottom) / 2);
    }
    static void Button(bool down) {
        platform::testing::InjectLeftButton(down);
        RunFramePass();
    }
    bool prepared = false;
};

// The click comes when the button goes down, once per press: a button held on does not
// click again, and a release makes ready for the next press.
TEST_F(FullScreen, AClickActsOncePerPressOfTheButton) {
    PointAt(MainMenuPanel.slots[2]);
    Button(true);
    Button(false);
    Passes(50);
    ASSERT_EQ(Shell.ScreenState, Screen::Settings);
    PointAt(SettingsPanel.slots[2]);  // the music row: each click switches it
    const int music = Settings.EditMusic;
    struct Step {
        bool down;
        int passes;
        int clicks;  // so far
    };
    const Step steps[] = {
        {true, 1, 1}, {true, 3, 1}, {false, 1, 1}, {false, 2, 1}, {true, 1, 2}, {true, 4, 2},
    };
    int stepNo = 0;
    for (const Step& step : steps) {
        ++stepNo;
        Button(step.down);
        Passes(step.passes - 1);
        EXPECT_EQ(Settings.EditMusic, step.clicks % 2 == 0 ? music : 1 - music)
            << "step " << stepNo;
    }
}

// Full screen reads no window events: its return is seen by the frame loop itself.
TEST_F(FullScreen, MusicPausedWhileAwayPlaysOnWhenTheScreenComesBack) {
    PointAt(MainMenuPanel.slots[1]);
    Button(true);
    Button(false);
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::Playing);
    ASSERT_TRUE(platform::testing::InjectKey("Escape", true));
    RunFramePass();
    ASSERT_TRUE(platform::testing::InjectKey("Escape", false));
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::GameMenu);  // the music pauses while it is away
    auto music = [] { return platform::GetChannelStatus(Shell.MusicChannel); };
    ASSERT_EQ(music(), platform::ChannelStatus::Playing);
    platform::testing::SimulateScreenAway(true);
    Passes(2);
    EXPECT_EQ(music(), platform::ChannelStatus::Paused);
    platform::testing::SimulateScreenAway(false);
    RunFramePass();
    EXPECT_EQ(music(), platform::ChannelStatus::Playing);
}

}  // namespace
