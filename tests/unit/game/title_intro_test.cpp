// The real game, headless, from start-up through the studio logo and the title intro to
// the main menu: frame counts, the logo's shrink, the menu's rest position, hover, clicks
// and the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "headless_game.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "settings/game_settings.h"
#include "settings/text_table.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/screens.h"
#include "shell/startup.h"

namespace {

class HeadlessGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!headless::HasGameData()) return;
        headless::StartGame("intro-home");
        prepared = true;
    }
    static void TearDownTestSuite() {
        if (prepared) platform::Shutdown();
        prepared = false;
    }
    void SetUp() override {
        if (!prepared) GTEST_SKIP() << "no built game data in " << TANDREL_CONTENT_DIR;
    }
    static void Passes(int count) { headless::Passes(count); }
    static void PressAndRelease(const char* key) {
        ASSERT_TRUE(platform::testing::InjectKey(key, true));
        RunFramePass();
        ASSERT_TRUE(platform::testing::InjectKey(key, false));
        RunFramePass();
    }
    // Each test may run in a process of its own: play the intro when it has not been.
    static void ReachMainMenu() { headless::ReachMainMenu(); }
    static inline bool prepared = false;
};

TEST_F(HeadlessGame, StudioLogoThenStillIntroThenTwentyFiveStepsToTheMainMenu) {
    const int sw = Display.ScreenWidth;
    const int sh = Display.ScreenHeight;
    EXPECT_EQ(Settings.GameScreen, Borderless);
    EXPECT_EQ(Text("tMenuSTART").empty(), false);
    EXPECT_EQ(Shell.ScreenState, Screen::StudioLogo);
    Passes(100);
    EXPECT_EQ(Shell.ScreenState, Screen::StudioLogo);
    Passes(1);
    EXPECT_EQ(Shell.ScreenState, Screen::TitleIntro);
    EXPECT_FALSE(platform::SpriteExists(kSpriteStudioLogo));

    const int logoY = Layout.LogoY;
    const int menuY = MainMenuPanel.state.y;
    EXPECT_EQ(menuY, sh + 1);
    EXPECT_EQ(platform::SpriteWidth(kSpriteGameLogo), (sw / 100) * 50);
    // The pass that entered the intro was its first still frame; 99 more follow.
    Passes(99);
    EXPECT_EQ(Layout.LogoY, logoY);
    EXPECT_EQ(Layout.LogoZoomPercent, 50);
    Passes(25);  // and shrinks to a quarter of the screen width while the menu rises
    EXPECT_EQ(Shell.ScreenState, Screen::TitleIntro);
    EXPECT_EQ(Layout.LogoZoomPercent, 25);
    EXPECT_EQ(platform::SpriteWidth(kSpriteGameLogo), (sw / 100) * 25);
    EXPECT_EQ(Layout.LogoX, sw / 2 - platform::SpriteWidth(kSpriteGameLogo) / 2);
    EXPECT_EQ(Layout.LogoY, logoY - 25 * Layout.LogoRiseStep);
    Passes(1);
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    EXPECT_EQ(MainMenuPanel.state.slide, 0);
    const PanelState& menu = MainMenuPanel.state;
    EXPECT_EQ(menu.y, sh + 1 - 25 * menu.step);
    // The hit rectangles are now screen coordinates: the strips are drawn on them.
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        const ButtonSlot& slot = MainMenuPanel.slots[k];
        EXPECT_EQ(slot.hitTop, slot.y) << k;
        EXPECT_EQ(slot.hitBottom, slot.y + platform::SpriteHeight(slot.sprite)) << k;
        EXPECT_LT(slot.hitLeft, sw / 2) << k;
        EXPECT_GT(slot.hitRight, sw / 2) << k;
    }
}

TEST_F(HeadlessGame, HoverAndClickSlideTheMenuOutAndBackIn) {
    ReachMainMenu();
    const ButtonSlot quit = MainMenuPanel.slots[5];
    const int cx = Display.ScreenWidth / 2;
    const int cy = (quit.hitTop + quit.hitBottom) / 2;
    UpdateHover(MainMenuPanel, cx, cy);
    EXPECT_EQ(MainMenuPanel.state.hover, 5);
    EXPECT_EQ(MainMenuPanel.slots[5].sprite, kSpriteMainMenuStrips + 9);
    UpdateHover(MainMenuPanel, cx, quit.hitBottom);  // the edge belongs to no button
    EXPECT_EQ(MainMenuPanel.state.hover, 0);
    UpdateHover(MainMenuPanel, cx, cy);
    ClickMainMenu();
    EXPECT_EQ(MainMenuPanel.state.slide, -25);
    ClickMainMenu();  // a second click while sliding changes nothing
    EXPECT_EQ(MainMenuPanel.state.slide, -25);
    Passes(25);
    // Out of sight, the chosen action ran: the quit confirmation rises with nothing hovered,
    // and it took its first step in the pass that opened it, since it advances after the menu.
    EXPECT_EQ(Shell.ScreenState, Screen::QuitConfirm);
    EXPECT_EQ(MainMenuPanel.state.hover, 0);
    EXPECT_EQ(QuitPanel.state.slide, 24);
    Passes(24);
    EXPECT_EQ(QuitPanel.state.slide, 0);
    // No: the confirmation slides out and the menu rises again to its rest position.
    const ButtonSlot no = QuitPanel.slots[kQuitNo];
    DispatchClick((no.hitLeft + no.hitRight) / 2, (no.hitTop + no.hitBottom) / 2);
    EXPECT_EQ(QuitPanel.state.slide, -25);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    EXPECT_EQ(QuitPanel.state.y, Display.ScreenHeight + 1);
    Passes(25);
    EXPECT_EQ(MainMenuPanel.state.slide, 0);
    EXPECT_EQ(MainMenuPanel.state.y, Display.ScreenHeight + 1 - 25 * MainMenuPanel.state.step);
}

// Every template picture is in the sprite its panel or strips are made from.
TEST_F(HeadlessGame, EachTemplateIsLoadedIntoItsOwnSprite) {
    struct Template {
        platform::SpriteId sprite;
        int width, height;
    };
    const Template templates[] = {
        {kSpriteMainMenuTemplate, 1030, 1404}, {kSpriteSettingsTemplate, 1262, 1120},
        {kSpriteCreditsTemplate, 1272, 1601},  {kSpriteHelpTemplate, 1272, 1601},
        {kSpriteQuitTemplate, 1030, 1118},     {kSpriteGameMenuTemplate, 1030, 1118},
        {kSpriteResultTemplate, 1030, 1118},   {kSpriteButtonStripTemplate, 1030, 90},
        {kSpriteRowStripTemplate, 1262, 65},
    };
    for (const Template& t : templates) {
        EXPECT_EQ(platform::SpriteWidth(t.sprite), t.width) << "sprite " << t.sprite;
        EXPECT_EQ(platform::SpriteHeight(t.sprite), t.height) << "sprite " << t.sprite;
    }
}

// F2 names its file by the day, then the time of day: "Tandrel dd-mm-yyyy hh-ii-ss.bmp".
TEST_F(HeadlessGame, TheScreenshotIsNamedByItsDateThenItsTime) {
    ReachMainMenu();
    namespace fs = std::filesystem;
    auto screenshots = [] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Paths.SaveTo)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Tandrel ", 0) == 0 && entry.path().extension() == ".bmp")
                found.push_back(entry.path());
        }
        return found;
    };
    for (const fs::path& old : screenshots())
        fs::remove(old);
    const std::time_t before = std::time(nullptr);
    PressAndRelease("F2");
    const std::time_t after = std::time(nullptr);
    const std::vector<fs::path> files = screenshots();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    // D: a digit.
    const std::string shape = "Tandrel DD-DD-DDDD DD-DD-DD.bmp";
    ASSERT_EQ(name.size(), shape.size()) << name;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        ASSERT_TRUE(shape[i] == 'D' ? digit : name[i] == shape[i]) << name;
    }
    auto number = [&](size_t at, size_t length) { return std::stoi(name.substr(at, length)); };
    std::tm when{};
    when.tm_mday = number(8, 2);
    when.tm_mon = number(11, 2) - 1;
    when.tm_year = number(14, 4) - 1900;
    when.tm_hour = number(19, 2);
    when.tm_min = number(22, 2);
    when.tm_sec = number(25, 2);
    when.tm_isdst = -1;
    const std::time_t named = std::mktime(&when);
    EXPECT_GE(named, before) << name;
    EXPECT_LE(named, after) << name;
}

TEST_F(HeadlessGame, KeyboardShortcuts) {
    ReachMainMenu();
    const int music = Settings.Music;
    PressAndRelease("M");
    EXPECT_EQ(Settings.Music, 1 - music);
    PressAndRelease("M");
    EXPECT_EQ(Settings.Music, music);
    EXPECT_EQ(platform::GetChannelStatus(Shell.MusicChannel), platform::ChannelStatus::Playing);
    const int sounds = Settings.Sounds;
    PressAndRelease("N");
    EXPECT_EQ(Settings.Sounds, 1 - sounds);

    // Keypad minus held: one step of volume per frame.
    ASSERT_TRUE(platform::testing::InjectKey("Keypad -", true));
    Passes(10);
    ASSERT_TRUE(platform::testing::InjectKey("Keypad -", false));
    RunFramePass();
    EXPECT_EQ(Settings.MusicVolume, 90);
    ASSERT_TRUE(platform::testing::InjectKey("Keypad +", true));
    Passes(20);
    ASSERT_TRUE(platform::testing::InjectKey("Keypad +", false));
    RunFramePass();
    EXPECT_EQ(Settings.MusicVolume, 100);

    EXPECT_EQ(Shell.QuitRequested, 0);
    PressAndRelease("Escape");
    EXPECT_EQ(Shell.QuitRequested, 1);
}

}  // namespace
