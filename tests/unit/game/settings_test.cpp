// The settings panel, help and credits in the real game, headless: the row rules as tables,
// apply and cancel, a language change that rebuilds every panel, and screen rebuilds that
// leave nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "headless_game.h"
#include "panels/game_menu.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/settings_panel.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "settings/resolutions.h"
#include "settings/text_table.h"
#include "settings/upper_case.h"
#include "shell/apply_settings.h"
#include "shell/frame_loop.h"
#include "shell/screens.h"
#include "shell/startup.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps what a larger screen once used (its resident memory says
// little of the game's); what is still allocated says whether the game kept anything.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// A window size that with its frame would not fit the work area opens at the largest size
// of the list that does; one that fits, or the smallest, stays.
TEST(WindowSize, TheLargestListedSizeThatFitsWithItsFrame) {
    BuildResolutionList();
    struct Case {
        int index, workWidth, workHeight, frameWidth, frameHeight, expected;
    };
    const Case cases[] = {
        {1, 1920, 1080, 2, 22, 1},  // 1280x720 fits a bigger work area
        {3, 1920, 1080, 0, 0, 3},   // the desktop's own size without a frame
        {3, 1920, 1080, 2, 22, 2},  // with a frame 1920x1080 no longer fits: 1366x768
        {3, 1920, 1048, 0, 0, 2},   // a panel takes 32 rows of the desktop
        {1, 1282, 742, 2, 22, 1},   // exactly fits, frame and all
        {1, 1282, 741, 2, 22, 0},   // one row short
        {1, 1281, 742, 2, 22, 0},   // one column short
        {8, 2560, 1440, 2, 22, 4},  // 2048x1152 is the largest below 2560x1440
        {12, 3840, 2160, 0, 0, 8},  // a saved index past the list is the last entry
        {-3, 3840, 2160, 0, 0, 0}, {2, 800, 600, 2, 22, 0},  // nothing fits: the smallest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            FittingResolution(c.index, c.workWidth, c.workHeight, c.frameWidth, c.frameHeight),
            c.expected)
            << c.index << " in " << c.workWidth << "x" << c.workHeight << " with a frame of "
            << c.frameWidth << "x" << c.frameHeight;
    }
}

TEST(ScreenRebuildNeeded, ANewModeOrANewWindowSize) {
    struct Case {
        int mode, editMode, resolution, editResolution;
        bool rebuild;
    };
    const Case cases[] = {
        {Windowed, Windowed, 1, 1, false},     {Windowed, Windowed, 1, 3, true},
        {Borderless, Borderless, 1, 3, false}, {Fullscreen, Fullscreen, 0, 8, false},
        {Windowed, Borderless, 1, 1, true},    {Borderless, Windowed, 1, 1, true},
        {Fullscreen, Windowed, 2, 2, true},    {Windowed, Fullscreen, 1, 4, true},
        {Borderless, Fullscreen, 1, 1, true},  {Fullscreen, Borderless, 5, 6, true},
    };
    for (const Case& c : cases) {
        GameSettings s;
        s.GameScreen = c.mode;
        s.EditGameScreen = c.editMode;
        s.Resolution = c.resolution;
        s.EditResolution = c.editResolution;
        EXPECT_EQ(ScreenRebuildNeeded(s), c.rebuild)
            << c.mode << "->" << c.editMode << " " << c.resolution << "->" << c.editResolution;
    }
}

TEST(UpperCase, LanguageNamesAndOtherScripts) {
    const std::pair<const char*, const char*> cases[] = {
        {"Français", "FRANÇAIS"}, {"Español", "ESPAÑOL"},   {"Nederlands", "NEDERLANDS"},
        {"Deutsch", "DEUTSCH"},   {"Italiano", "ITALIANO"}, {"Straße", "STRASSE"},
        {"Čeština", "ČEŠTINA"},   {"Magyar ő", "MAGYAR Ő"}, {"Ελληνικά ώ", "ΕΛΛΗΝΙΚΆ Ώ"},
        {"Русский", "РУССКИЙ"},   {"Türkçe ı", "TÜRKÇE I"}, {"÷ 1x2", "÷ 1X2"},
        {"\xff\xc3", "\xff\xc3"},  // malformed bytes are kept as they are
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(UpperCase(in), out) << in;
}

class SettingsPanelFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
        headless::StartGame("settings-home", headless::kWindowedPrefs);
        prepared = true;
        ReachMainMenu();
    }
    void TearDown() override {
        if (prepared) platform::Shutdown();
        prepared = false;
    }
    static void ReachMainMenu() { headless::ReachMainMenu(); }
    static void Passes(int count) { headless::Passes(count); }
    static void Centre(const ButtonSlot& slot, int& x, int& y) {
        x = (slot.hitLeft + slot.hitRight) / 2;
        y = (slot.hitTop + slot.hitBottom) / 2;
    }
    static void ClickButton(const Panel& panel, int k) {
        int x, y;
        Centre(panel.slots[k], x, y);
        UpdateStateHover(x, y);
        DispatchClick(x, y);
    }
    static void OpenSettingsPanel() {
        ClickButton(MainMenuPanel, 2);
        Passes(50);
        ASSERT_EQ(Shell.ScreenState, Screen::Settings);
        ASSERT_EQ(SettingsPanel.state.slide, 0);
    }
    static void ClickRow(int row) { ClickButton(SettingsPanel, row); }
    static void PressKey(const char* key) {
        ASSERT_TRUE(platform::testing::InjectKey(key, true));
        RunFramePass();
        ASSERT_TRUE(platform::testing::InjectKey(key, false));
        RunFramePass();
    }

    bool prepared = false;
};

TEST_F(SettingsPanelFlow, RowsCycleTheirValues) {
    OpenSettingsPanel();
    // Screen mode: windowed, borderless, full screen, windowed again.
    const int modes[] = {Borderless, Fullscreen, Windowed};
    for (int expected : modes) {
        ClickRow(4);
        EXPECT_EQ(Settings.EditGameScreen, expected);
    }
    // Window size: one step at a time, back to the first after the last. A size's strip is
    // made when it is first shown, and only in the colours it has been shown in.
    EXPECT_EQ(ResolutionList[5].Normal, platform::kNoSprite);
    EXPECT_EQ(ResolutionList[5].Highlighted, platform::kNoSprite);
    const int sizes[] = {2, 3, 4, 5, 6, 7, 8, 0, 1};
    for (int expected : sizes) {
        ClickRow(5);
        EXPECT_EQ(Settings.EditResolution, expected);
        EXPECT_EQ(SettingsPanel.slots[5].sprite, ResolutionList[expected].Highlighted);
        EXPECT_TRUE(platform::SpriteExists(SettingsPanel.slots[5].sprite)) << expected;
    }
    EXPECT_EQ(ResolutionList[5].Disabled, platform::kNoSprite);
    // Music and sound effects flip; the strips follow the edited values.
    ClickRow(2);
    EXPECT_EQ(Settings.EditMusic, 0);
    EXPECT_EQ(SettingsPanel.slots[2].sprite, 47);
    ClickRow(3);
    EXPECT_EQ(Settings.EditSounds, 0);
    EXPECT_EQ(SettingsPanel.slots[3].sprite, 51);
    EXPECT_EQ(SettingsPanel.slots[2].sprite, 46);
    // Languages in list order, the first again after the last.
    const size_t count = LanguageList.Entries.size();
    ASSERT_GE(count, 2u);
    const std::string first = Settings.EditLanguage;
    for (size_t i = 0; i < count; ++i) {
        ClickRow(1);
        EXPECT_EQ(SettingsPanel.slots[1].sprite, LanguageStrips[LanguageList.Cursor].hover);
    }
    EXPECT_EQ(Settings.EditLanguage, first);
    // Nothing of it reached the saved settings.
    EXPECT_EQ(Settings.Music, 1);
    EXPECT_EQ(Settings.Sounds, 1);
}

// Borderless, the window minimises whenever another window takes the focus: from the
// first time on, after a switch by the settings as after a borderless start.
TEST_F(SettingsPanelFlow, ABorderlessWindowFromTheSettingsMinimisesWhenLeftTheFirstTime) {
    OpenSettingsPanel();
    ClickRow(4);
    ASSERT_EQ(Settings.EditGameScreen, Borderless);
    ClickButton(SettingsPanel, kSettingsApply);
    RunFramePass();  // the screen opens again between two passes
    ASSERT_EQ(Settings.GameScreen, Borderless);
    Passes(5);
    for (int away = 1; away <= 2; ++away) {
        const int minimised = platform::testing::MinimiseRequests();
        ASSERT_TRUE(platform::testing::InjectWindowEvent("focus lost"));
        RunFramePass();
        EXPECT_EQ(platform::testing::MinimiseRequests(), minimised + 1) << "away " << away;
        ASSERT_TRUE(platform::testing::InjectWindowEvent("focus gained"));
        RunFramePass();
    }
}

TEST_F(SettingsPanelFlow, OneLanguageStaysWhenItsRowIsClicked) {
    const std::string folder = platform::TempDir() + "one-language/";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ifstream in(std::string(TANDREL_SOURCE_DIR) + "/data/languages/de_DE.language",
                     std::ios::binary);
    std::ofstream(folder + "de_DE.language", std::ios::binary) << in.rdbuf();
    ASSERT_TRUE(ScanLanguages(folder));
    ASSERT_EQ(LanguageList.Entries.size(), 1u);
    BuildSettings(false);
    OpenSettingsPanel();
    for (int i = 0; i < 3; ++i) {
        ClickRow(1);
        EXPECT_EQ(Settings.EditLanguage, "de_DE");
        EXPECT_EQ(LanguageList.Cursor, 0);
    }
}

TEST_F(SettingsPanelFlow, TheWindowSizeRowLivesOnlyForAWindow) {
    OpenSettingsPanel();
    ClickRow(4);  // borderless: the size row greys out
    ASSERT_EQ(Settings.EditGameScreen, Borderless);
    int x, y;
    Centre(SettingsPanel.slots[5], x, y);
    UpdateStateHover(x, y);
    EXPECT_EQ(SettingsPanel.state.hover, 0);
    EXPECT_EQ(SettingsPanel.slots[5].sprite, ResolutionList[1].Disabled);
    DispatchClick(x, y);
    EXPECT_EQ(Settings.EditResolution, 1);
    // From the mode row straight onto the size row: the mode row goes dark.
    int mx, my;
    Centre(SettingsPanel.slots[4], mx, my);
    UpdateStateHover(mx, my);
    EXPECT_EQ(SettingsPanel.slots[4].sprite, 57);
    UpdateStateHover(x, y);
    EXPECT_EQ(SettingsPanel.state.hover, 0);
    EXPECT_EQ(SettingsPanel.slots[4].sprite, 56);
    // Twice more round to windowed, and the row answers at once.
    ClickButton(SettingsPanel, 4);
    ClickButton(SettingsPanel, 4);
    ASSERT_EQ(Settings.EditGameScreen, Windowed);
    UpdateStateHover(x, y);
    EXPECT_EQ(SettingsPanel.state.hover, 5);
    EXPECT_EQ(SettingsPanel.slots[5].sprite, ResolutionList[1].Highlighted);
}

TEST_F(SettingsPanelFlow, FromARowOntoApplyOrCancelNoRowStaysLit) {
    OpenSettingsPanel();
    SpriteId dark[kSettingsRows + 1];
    for (int row = 1; row <= kSettingsRows; ++row)
        dark[row] = SettingsPanel.slots[row].sprite;
    for (int button : {kSettingsApply, kSettingsCancel}) {
        for (int lit = 1; lit <= kSettingsRows; ++lit) {
            int x, y;
            Centre(SettingsPanel.slots[lit], x, y);
            UpdateStateHover(x, y);
            EXPECT_NE(SettingsPanel.slots[lit].sprite, dark[lit]) << lit;
            Centre(SettingsPanel.slots[button], x, y);
            UpdateStateHover(x, y);
            EXPECT_EQ(SettingsPanel.state.hover, button);
            for (int row = 1; row <= kSettingsRows; ++row)
                EXPECT_EQ(SettingsPanel.slots[row].sprite, dark[row]) << lit << " " << row;
        }
    }
}

TEST_F(SettingsPanelFlow, CancelAndEscapeLeaveEverythingAsItWas) {
    for (bool escape : {false, true}) {
        OpenSettingsPanel();
        ClickRow(2);
        ClickRow(3);
        ClickRow(4);
        ClickRow(1);
        if (escape) {
            PressKey("Escape");
        } else {
            ClickButton(SettingsPanel, kSettingsCancel);
        }
        Passes(25);
        EXPECT_EQ(Shell.ScreenState, Screen::MainMenu) << escape;
        EXPECT_EQ(Settings.Music, 1);
        EXPECT_EQ(Settings.Sounds, 1);
        EXPECT_EQ(Settings.GameScreen, Windowed);
        EXPECT_EQ(Settings.Language, "en_GB");
        EXPECT_EQ(platform::GetChannelStatus(Shell.MusicChannel), platform::ChannelStatus::Playing);
        Passes(25);
    }
}

TEST_F(SettingsPanelFlow, MAndNRestWhileTheSettingsAreShown) {
    OpenSettingsPanel();
    PressKey("M");
    PressKey("N");
    EXPECT_EQ(Settings.Music, 1);
    EXPECT_EQ(Settings.Sounds, 1);
}

TEST_F(SettingsPanelFlow, ApplyingMusicSoundsAndALanguageRebuildsEveryPanel) {
    const int startWidth = MainMenuPanel.slots[1].hitRight - MainMenuPanel.slots[1].hitLeft;
    const int resumeWidth = GameMenuPanel.slots[1].hitRight - GameMenuPanel.slots[1].hitLeft;
    OpenSettingsPanel();
    ClickRow(2);
    ClickRow(3);
    while (Settings.EditLanguage != "de_DE")
        ClickRow(1);
    ClickButton(SettingsPanel, kSettingsApply);
    EXPECT_EQ(Settings.Music, 0);
    EXPECT_EQ(Settings.Sounds, 0);
    EXPECT_EQ(Settings.Language, "de_DE");
    EXPECT_EQ(Shell.RebuildPending, 0);
    EXPECT_NE(platform::GetChannelStatus(Shell.MusicChannel), platform::ChannelStatus::Playing);
    EXPECT_EQ(Text("tMenuSTART"), "Spielen");
    // The panel slides out already in German, with the rows on the applied values.
    EXPECT_EQ(SettingsPanel.state.slide, -25);
    EXPECT_EQ(SettingsPanel.slots[2].sprite, 46);
    EXPECT_EQ(SettingsPanel.slots[3].sprite, 50);
    // The other panels measured their new labels, and the main menu's buttons answer where
    // it will rest.
    EXPECT_NE(MainMenuPanel.slots[1].hitRight - MainMenuPanel.slots[1].hitLeft, startWidth);
    EXPECT_NE(GameMenuPanel.slots[1].hitRight - GameMenuPanel.slots[1].hitLeft, resumeWidth);
    Passes(50);
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
    for (int k = 1; k <= kMainMenuButtons; ++k) {
        EXPECT_EQ(MainMenuPanel.slots[k].hitTop, MainMenuPanel.slots[k].y) << k;
    }
}

// Help and credits close only by their close area or Escape; each is made while the main
// menu rests and kept once closed.
TEST_F(SettingsPanelFlow, HelpAndCreditsCloseOnlyByTheirCloseAreaOrEscape) {
    struct Case {
        int button;
        Panel* panel;
        Screen::Value screen;
        SpriteId sprite;
    };
    for (const Case& c : {Case{3, &HelpPanel, Screen::Help, kSpriteHelp},
                          Case{4, &CreditsPanel, Screen::Credits, kSpriteCredits}}) {
        ClickButton(MainMenuPanel, c.button);
        Passes(25);
        ASSERT_EQ(Shell.ScreenState, c.screen);
        EXPECT_TRUE(platform::SpriteExists(c.sprite));
        PressKey("Escape");  // ignored while it slides in
        Passes(25);
        EXPECT_EQ(c.panel->state.slide, 0);
        const ButtonSlot& close = c.panel->slots[1];
        // Anywhere but the close picture: nothing. Its very edge belongs to nothing either.
        for (auto [x, y] : {std::pair{Display.ScreenWidth / 2, Display.ScreenHeight / 2},
                            std::pair{close.hitLeft, close.hitTop + 5}}) {
            DispatchClick(x, y);
            EXPECT_EQ(c.panel->state.slide, 0);
        }
        DispatchClick((close.hitLeft + close.hitRight) / 2, (close.hitTop + close.hitBottom) / 2);
        EXPECT_EQ(c.panel->state.slide, -25);
        Passes(25);
        EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
        EXPECT_TRUE(platform::SpriteExists(c.sprite));
        Passes(25);
        ClickButton(MainMenuPanel, c.button);
        Passes(50);
        PressKey("Escape");
        Passes(25);
        EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
        Passes(25);
    }
}

// While the main menu rests, help and credits are drawn and fitted a step a frame; a new
// language drops them, and they are made again in it.
TEST_F(SettingsPanelFlow, HelpAndCreditsAreMadeWhileTheMenuRests) {
    const SpriteId sprites[] = {kSpriteHelp, kSpriteCredits};
    auto ready = [](SpriteId sprite) {
        return platform::SpriteExists(sprite) &&
               platform::SpriteHeight(sprite) != platform::SpriteNaturalHeight(sprite) &&
               platform::testing::SpriteHoldsDrawnPicture(sprite);
    };
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
    Passes(10);
    for (SpriteId sprite : sprites)
        EXPECT_TRUE(ready(sprite)) << sprite;
    // The opening frame takes the panel as it was made: same size, same close area.
    Passes(10);
    const int height = platform::SpriteHeight(kSpriteHelp);
    const ButtonSlot close = HelpPanel.slots[1];
    ClickButton(MainMenuPanel, 3);
    Passes(50);
    ASSERT_EQ(Shell.ScreenState, Screen::Help);
    EXPECT_EQ(platform::SpriteHeight(kSpriteHelp), height);
    EXPECT_EQ(HelpPanel.slots[1].hitTop, close.hitTop);
    EXPECT_EQ(HelpPanel.slots[1].hitLeft, close.hitLeft);
    PressKey("Escape");
    Passes(60);
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);

    OpenSettingsPanel();
    while (Settings.EditLanguage != "de_DE")
        ClickRow(1);
    ClickButton(SettingsPanel, kSettingsApply);
    for (SpriteId sprite : sprites)
        EXPECT_FALSE(platform::SpriteExists(sprite)) << sprite;
    // Back at rest, the templates decode on another core before the panels are drawn (slow
    // under the sanitizers): frames come at their own pace meanwhile. A step a pass, no pass
    // carrying a whole panel: help's lines are drawn over several passes at its natural
    // size, then its fitted size is made over several more.
    int drawing = 0, fitting = 0;
    for (int i = 0; i < 20000 && !(ready(kSpriteHelp) && ready(kSpriteCredits)); ++i) {
        RunFramePass();
        if (platform::SpriteExists(kSpriteHelp) && !ready(kSpriteHelp)) {
            const bool natural =
                platform::SpriteHeight(kSpriteHelp) == platform::SpriteNaturalHeight(kSpriteHelp);
            ++(natural ? drawing : fitting);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
    for (SpriteId sprite : sprites)
        EXPECT_TRUE(ready(sprite)) << sprite;
    // More than the copy and one pass of lines; more than the zoom and one band.
    EXPECT_GT(drawing, 2);
    EXPECT_GT(fitting, 2);
}

// Help made ahead while the menu rests shows the very frame help made in its opening frame
// shows.
TEST_F(SettingsPanelFlow, HelpMadeAheadLooksAsHelpMadeAtOnce) {
    auto helpAtRest = [] {
        ClickButton(MainMenuPanel, 3);
        Passes(60);
        EXPECT_EQ(Shell.ScreenState, Screen::Help);
        const uint64_t shown = platform::testing::ShownFrameHash();
        PressKey("Escape");
        Passes(60);
        EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
        return shown;
    };
    for (int i = 0; i < 20000 && !ReadingPanelsReady(); ++i) {
        RunFramePass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ReadingPanelsReady());
    const uint64_t ahead = helpAtRest();
    ForgetReadingPanels();
    EXPECT_EQ(helpAtRest(), ahead);
}

// Resident memory in KiB, once the allocator has given back what it holds free, and the
// open file descriptors.
long ResidentKiB() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}
int OpenDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 4096; ++fd)
        count += fcntl(fd, F_GETFD) != -1;
    return count;
}

TEST_F(SettingsPanelFlow, TwentyRebuildsLeaveNothingBehind) {
    struct Step {
        int mode, resolution;
    };
    // Six settings in turn, so the 2nd and the 20th rebuild open the same screen.
    const Step steps[] = {{Windowed, 1},   {Borderless, 1}, {Windowed, 0},
                          {Fullscreen, 0}, {Windowed, 3},   {Borderless, 3}};
    static_assert(std::size(steps) == 6);
    long rssAfterSecond = 0;
    [[maybe_unused]] long allocatedAfterSecond = 0;
    int sprites = 0, descriptors = 0;
    for (int n = 1; n <= 20; ++n) {
        const Step& step = steps[n % 6];
        Settings.EditGameScreen = step.mode;
        Settings.EditResolution = step.resolution;
        ASSERT_TRUE(ScreenRebuildNeeded(Settings)) << n;
        RebuildScreen();
        platform::SetFrameRate(0);
        ASSERT_EQ(Shell.ScreenState, Screen::TitleIntro);
        // The new screen begins with the intro: the studio logo is not kept for it.
        EXPECT_FALSE(platform::SpriteExists(kSpriteStudioLogo)) << n;
        // The intro plays to the end, and the main menu rests long enough to make help and
        // credits, which the next rebuild must let go of.
        Passes(150);
        ASSERT_EQ(Shell.ScreenState, Screen::MainMenu) << n;
        EXPECT_TRUE(platform::SpriteExists(kSpriteCredits)) << n;
        EXPECT_EQ(Settings.GameScreen, step.mode);
        if (step.mode == Windowed) {
            EXPECT_EQ(Display.ScreenWidth, ResolutionWidth(Settings.Resolution));
        }
        if (n == 2) {
            rssAfterSecond = ResidentKiB();
#if defined(__SANITIZE_ADDRESS__)
            allocatedAfterSecond = long(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
            sprites = platform::testing::SpriteCount();
            descriptors = OpenDescriptors();
        }
        if (n > 2) {
            EXPECT_EQ(platform::testing::SpriteCount(), sprites) << n;
            EXPECT_EQ(OpenDescriptors(), descriptors) << n;
        }
    }
    const long grown = ResidentKiB() - rssAfterSecond;
    std::printf("resident memory after 20 rebuilds: %+ld KiB against the 2nd\n", grown);
#if defined(__SANITIZE_ADDRESS__)
    const long allocated =
        long(__sanitizer_get_current_allocated_bytes() / 1024) - allocatedAfterSecond;
    std::printf("memory still allocated after 20 rebuilds: %+ld KiB against the 2nd\n", allocated);
    EXPECT_LT(allocated, 1024);
#else
    EXPECT_LT(grown, 4 * 1024);
#endif
}

}  // namespace
