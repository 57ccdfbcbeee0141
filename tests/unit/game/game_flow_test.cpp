// The real game, headless in a window of its own, from the main menu through whole games:
// the board, the result panel, the in-game menu and both quit confirmations, with the
// play clock pinned so the shown time can be checked to the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "game/board.h"
#include "game/board_drawing.h"
#include "game/play_clock.h"
#include "game/result_panel.h"
#include "headless_game.h"
#include "panels/game_menu.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "panels/settings_panel.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "settings/game_settings.h"
#include "settings/text_table.h"
#include "shell/frame_loop.h"
#include "shell/screens.h"
#include "shell/startup.h"

namespace {

class GameFlow : public ::testing::Test {
  protected:
    // Every test starts the game afresh, windowed at 1280 x 720 with the music on.
    void SetUp() override {
        if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
        platform::SetClockForTests(1000);
        headless::StartGame("flow-home", headless::kWindowedPrefs);
        prepared = true;
        headless::ReachMainMenu();
        ASSERT_EQ(Display.ScreenWidth, 1280);
    }
    void TearDown() override {
        platform::SetClockForTests(-1);
        if (prepared) platform::Shutdown();
        prepared = false;
    }

    static void Passes(int count) { headless::Passes(count); }
    static void PressKey(const char* name) {
        ASSERT_TRUE(platform::testing::InjectKey(name, true));
        RunFramePass();
        ASSERT_TRUE(platform::testing::InjectKey(name, false));
        RunFramePass();
    }
    static void PressEscape() { PressKey("Escape"); }
    // A click as the window delivers it: the pointer over (x, y), then the release. The
    // frame loop takes the hover from the real pointer (outside the window here), so the
    // hover and the click are given together.
    static void ClickAt(int x, int y) {
        UpdateStateHover(x, y);
        DispatchClick(x, y);
    }
    static void ClickButton(const Panel& panel, int k) {
        const ButtonSlot& slot = panel.slots[k];
        ClickAt((slot.hitLeft + slot.hitRight) / 2, (slot.hitTop + slot.hitBottom) / 2);
    }
    static CardRect RectOf(int column, int row) {
        return CardRectOf(CurrentBoardPlacement(), {column, row});
    }
    static void ClickCard(int column, int row) {
        const CardRect card = RectOf(column, row);
        ClickAt((card.left + card.right) / 2, (card.top + card.bottom) / 2);
    }
    // From the main menu at rest: Start, and the slide-out to the board.
    static void StartGame() {
        ClickButton(MainMenuPanel, 1);
        Passes(25);
        ASSERT_EQ(Shell.ScreenState, Screen::Playing);
    }
    // The mate of the face-down card at (column, row).
    static CellPos MateOf(int column, int row) {
        for (int c = 0; c < kBoardColumns; ++c)
            for (int r = 0; r < kBoardRows; ++r)
                if ((c != column || r != row) && Board.At(c, r).face == Board.At(column, row).face)
                    return {c, r};
        return {-1, -1};
    }
    // Finds one pair and lets it fade away; the pass that removes it is the last run.
    static void FindOnePair() {
        for (int c = 0; c < kBoardColumns; ++c) {
            for (int r = 0; r < kBoardRows; ++r) {
                if (Board.At(c, r).state != FaceDown) continue;
                const CellPos mate = MateOf(c, r);
                ClickCard(c, r);
                ClickCard(mate.column, mate.row);
                const int left = Play.cardsLeft;
                for (int i = 0; i < 40 && Play.cardsLeft == left; ++i)
                    RunFramePass();
                return;
            }
        }
    }
    static void FindPairsUntil(int cardsLeft) {
        while (Play.cardsLeft > cardsLeft)
            FindOnePair();
    }
    static bool AllFaceDown() {
        for (const CardCell& cell : Board.cells)
            if (cell.state != FaceDown) return false;
        return true;
    }
    static platform::ChannelStatus Music() {
        return platform::GetChannelStatus(Shell.MusicChannel);
    }

    bool prepared = false;
};

TEST_F(GameFlow, AWholeGameEndsOnTheResultPanelWithThePlayTime) {
    StartGame();
    EXPECT_TRUE(AllFaceDown());
    EXPECT_EQ(Play.cardsLeft, 60);
    // The cards sit where the layout puts them on a 1280 x 720 screen.
    EXPECT_EQ(RectOf(0, 0).left, 45);
    EXPECT_EQ(RectOf(9, 5).bottom, 715);

    FindPairsUntil(2);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    platform::SetClockForTests(1000 + 83999);
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (Board.At(c, r).state == FaceDown)
                ClickAt(RectOf(c, r).left + 5, RectOf(c, r).top + 5);
    // The pass that removes the last pair is the one that shows the result panel.
    while (Play.cardsLeft > 0) {
        EXPECT_EQ(Shell.ScreenState, Screen::Playing);
        RunFramePass();
    }
    EXPECT_EQ(Shell.ScreenState, Screen::Finished);
    EXPECT_FALSE(Play.inProgress);
    EXPECT_EQ(Play.clock.elapsed, 83999);
    EXPECT_EQ(ResultTimeText(Play.clock.elapsed), Text("tFinishedTIME") + " 01:23");
    EXPECT_NE(Music(), platform::ChannelStatus::Playing);  // the jingle plays instead
    EXPECT_EQ(ResultPanel.state.slide, 25);
    EXPECT_EQ(ResultPanel.state.y, Display.ScreenHeight + 1);

    // A click while the panel slides in does nothing; at rest New game deals a new board
    // and the music starts again.
    ClickButton(ResultPanel, 1);
    EXPECT_EQ(ResultPanel.state.slide, 25);
    Passes(25);
    EXPECT_EQ(ResultPanel.state.slide, 0);
    EXPECT_EQ(ResultPanel.state.y, Display.ScreenHeight + 1 - 25 * ResultPanel.state.step);
    ClickButton(ResultPanel, 1);
    EXPECT_EQ(ResultPanel.state.slide, -25);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_TRUE(AllFaceDown());
    EXPECT_EQ(Play.cardsLeft, 60);
    EXPECT_TRUE(Play.inProgress);
    EXPECT_EQ(Music(), platform::ChannelStatus::Playing);
}

TEST_F(GameFlow, ResultPanelMenuAndEscapeLeadToTheMainMenu) {
    StartGame();
    FindPairsUntil(0);
    ASSERT_EQ(Shell.ScreenState, Screen::Finished);
    Passes(25);
    ClickButton(ResultPanel, 2);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    EXPECT_EQ(MainMenuPanel.state.slide, 25);
    EXPECT_EQ(Music(), platform::ChannelStatus::Playing);
    // The board's composed screen of pixels goes with the board.
    EXPECT_FALSE(platform::SpriteExists(kSpriteBoardCanvas));
    Passes(25);

    // Escape leaves at once, even while the panel slides in; the next game's panel then
    // slides in whole from below the screen.
    StartGame();
    FindPairsUntil(0);
    Passes(5);
    PressEscape();
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    Passes(25);
    StartGame();
    FindPairsUntil(0);
    EXPECT_EQ(ResultPanel.state.y, Display.ScreenHeight + 1);
    for (int k = 1; k <= kResultButtons; ++k)
        EXPECT_GT(ResultPanel.slots[k].y, Display.ScreenHeight) << k;
    Passes(25);
    for (int k = 1; k <= kResultButtons; ++k) {
        const ButtonSlot& slot = ResultPanel.slots[k];
        EXPECT_EQ(slot.y, slot.hitTop + 1) << k;  // the strips rest on their hit areas
    }
}

TEST_F(GameFlow, TheInGameMenuStopsThePlayClockOnce) {
    StartGame();  // dealt at 1000
    FindOnePair();
    platform::SetClockForTests(5000);
    PressEscape();
    EXPECT_EQ(Shell.ScreenState, Screen::GameMenu);
    EXPECT_EQ(GameMenuPanel.state.hover, 0);
    // While it is open the window goes away and comes back: still one pause.
    platform::SetClockForTests(8000);
    ASSERT_TRUE(platform::testing::InjectWindowEvent("focus lost"));
    RunFramePass();
    platform::SetClockForTests(9000);
    ASSERT_TRUE(platform::testing::InjectWindowEvent("focus gained"));
    Passes(30);
    platform::SetClockForTests(15000);
    PressEscape();  // Escape at rest resumes
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    platform::SetClockForTests(20000);
    FindPairsUntil(0);
    EXPECT_EQ(Play.clock.elapsed, 20000 - 1000 - (15000 - 5000));
}

TEST_F(GameFlow, WindowAwayDuringPlayIsLeftOutOfThePlayTime) {
    // However the window tells of going away and coming back, 40 s away are left out once.
    struct Away {
        std::vector<const char*> away, back;
    };
    const Away cases[] = {
        {{"focus lost", "minimized"}, {"restored", "focus gained"}},
        {{"focus lost"}, {"focus gained"}},  // another window in front, never minimised
        {{"minimized"}, {"restored"}},
    };
    StartGame();  // dealt at 1000
    int64_t now = 1000, away = 0;
    for (const Away& c : cases) {
        now += 10000;
        platform::SetClockForTests(now);
        for (const char* event : c.away)
            ASSERT_TRUE(platform::testing::InjectWindowEvent(event));
        RunFramePass();
        now += 40000;
        away += 40000;
        platform::SetClockForTests(now);
        for (const char* event : c.back)
            ASSERT_TRUE(platform::testing::InjectWindowEvent(event));
        RunFramePass();
        EXPECT_EQ(PlayTime(now), now - 1000 - away) << c.away.front() << " ... " << c.back.front();
    }
    now += 10000;
    platform::SetClockForTests(now);
    FindPairsUntil(0);
    EXPECT_EQ(Play.clock.elapsed, now - 1000 - away);
}

// The window's click acts where the button was released, not where the pointer is when the
// frame takes it (outside the window here).
TEST_F(GameFlow, AWindowClickActsWhereTheButtonWasReleased) {
    const ButtonSlot& start = MainMenuPanel.slots[1];
    const int x = (start.hitLeft + start.hitRight) / 2, y = (start.hitTop + start.hitBottom) / 2;
    platform::testing::InjectLeftButton(true, x, y);
    platform::testing::InjectLeftButton(false, x, y);
    Passes(26);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
}

TEST_F(GameFlow, AMusicRestartStopsTheLoopItReplaces) {
    StartGame();
    FindPairsUntil(0);
    // M twice on the result panel plays the music again; Escape then starts it from its
    // beginning for the main menu.
    PressKey("M");
    PressKey("M");
    const platform::ChannelId replaced = Shell.MusicChannel;
    ASSERT_EQ(Music(), platform::ChannelStatus::Playing);
    PressEscape();
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
    EXPECT_NE(Shell.MusicChannel, replaced);
    EXPECT_EQ(Music(), platform::ChannelStatus::Playing);
    EXPECT_EQ(platform::GetChannelStatus(replaced), platform::ChannelStatus::Stopped);
}

// A click acts on the button under its own position, whatever the hover still says (the
// pointer's last place, or the keyboard's): the click alone is given, no hover first.
struct ClickCase {
    const char* name;
    Screen::Value where;   // at rest there when the click comes
    int stale;             // the button the hover names
    int clicked;           // the button under the click
    Screen::Value next;    // the screen 25 passes later
    bool quits;            // the game ends at once
    bool soundsApplied;    // settings: the changed sound effects were applied...
    bool soundsEditFlips;  // ...and the edited value is the changed one
};

const ClickCase kClickCases[] = {
    // name, where, stale, clicked, next, quits, soundsApplied, soundsEditFlips
    {"StartNotCredits", Screen::MainMenu, 4, 1, Screen::Playing, false, false, false},
    {"SettingsNotCredits", Screen::MainMenu, 4, 2, Screen::Settings, false, false, false},
    {"HelpNotCredits", Screen::MainMenu, 4, 3, Screen::Help, false, false, false},
    {"CreditsNotHelp", Screen::MainMenu, 3, 4, Screen::Credits, false, false, false},
    {"QuitNotStart", Screen::MainMenu, 1, 5, Screen::QuitConfirm, false, false, false},
    {"NoNotYes", Screen::QuitConfirm, kQuitYes, kQuitNo, Screen::MainMenu, false, false, false},
    {"YesNotNo", Screen::QuitConfirm, kQuitNo, kQuitYes, Screen::QuitConfirm, true, false, false},
    {"SoundsRowNotLanguage", Screen::Settings, 1, 3, Screen::Settings, false, false, false},
    {"ApplyNotCancel", Screen::Settings, kSettingsCancel, kSettingsApply, Screen::MainMenu, false,
     true, true},
    {"CancelNotApply", Screen::Settings, kSettingsApply, kSettingsCancel, Screen::MainMenu, false,
     false, true},
    {"HelpClose", Screen::Help, 0, 1, Screen::MainMenu, false, false, false},
    {"CreditsClose", Screen::Credits, 0, 1, Screen::MainMenu, false, false, false},
    {"ResumeNotQuit", Screen::GameMenu, 3, 1, Screen::Playing, false, false, false},
    {"GameQuitNotResume", Screen::GameMenu, 1, 3, Screen::GameQuitConfirm, false, false, false},
    {"GameNoNotYes", Screen::GameQuitConfirm, kQuitYes, kQuitNo, Screen::GameMenu, false, false,
     false},
    {"GameYesNotNo", Screen::GameQuitConfirm, kQuitNo, kQuitYes, Screen::MainMenu, false, false,
     false},
    {"NewGameNotMenu", Screen::Finished, 2, 1, Screen::Playing, false, false, false},
    {"MenuNotNewGame", Screen::Finished, 1, 2, Screen::MainMenu, false, false, false},
};

class ClickWherePointed : public GameFlow, public ::testing::WithParamInterface<ClickCase> {
  protected:
    // Gets to the screen's panel at rest; returns it.
    Panel& Reach(Screen::Value where) {
        switch (where) {
            case Screen::QuitConfirm:
                ClickButton(MainMenuPanel, 5);
                Passes(50);
                return QuitPanel;
            case Screen::Settings:
                ClickButton(MainMenuPanel, 2);
                Passes(50);
                return SettingsPanel;
            case Screen::Help:
                ClickButton(MainMenuPanel, 3);
                Passes(50);
                return HelpPanel;
            case Screen::Credits:
                ClickButton(MainMenuPanel, 4);
                Passes(50);
                return CreditsPanel;
            case Screen::GameMenu:
                StartGame();
                PressEscape();
                Passes(25);
                return GameMenuPanel;
            case Screen::GameQuitConfirm:
                StartGame();
                PressEscape();
                Passes(25);
                ClickButton(GameMenuPanel, 3);
                Passes(50);
                return GameQuitPanel;
            case Screen::Finished:
                StartGame();
                FindPairsUntil(0);
                Passes(25);
                return ResultPanel;
            default:
                return MainMenuPanel;
        }
    }
};

TEST_P(ClickWherePointed, ActsOnTheButtonUnderTheClick) {
    const ClickCase& c = GetParam();
    Panel& panel = Reach(c.where);
    ASSERT_EQ(Shell.ScreenState, c.where);
    ASSERT_EQ(panel.state.slide, 0);
    // An edit of the sound effects waits on the settings panel.
    const int sounds = Settings.Sounds;
    if (c.where == Screen::Settings) Settings.EditSounds = 1 - Settings.EditSounds;
    panel.state.hover = c.stale;
    SelectButtonSprites(panel, c.stale);
    const ButtonSlot& slot = panel.slots[c.clicked];
    DispatchClick((slot.hitLeft + slot.hitRight) / 2, (slot.hitTop + slot.hitBottom) / 2);
    EXPECT_EQ(Shell.QuitRequested, c.quits ? 1 : 0);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, c.next);
    EXPECT_EQ(Settings.Sounds != sounds, c.soundsApplied);
    EXPECT_EQ(Settings.EditSounds != sounds, c.soundsEditFlips);
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, ClickWherePointed, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlow, InGameMenuResumeRestartAndQuit) {
    StartGame();
    // A wrong pair left up waits under the menu and resumes where it was.
    const CellPos first{0, 0};
    CellPos second{0, 1};
    if (Board.At(second).face == Board.At(first).face) second = {0, 2};
    ClickCard(first.column, first.row);
    ClickCard(second.column, second.row);
    Passes(10);
    const int counter = Play.mismatchCounter;
    PressEscape();
    PressEscape();  // ignored while the menu slides in
    Passes(23);
    EXPECT_EQ(GameMenuPanel.state.slide, 0);
    EXPECT_EQ(Shell.ScreenState, Screen::GameMenu);
    // The two passes of the key press still played their updates; the menu stopped the rest.
    EXPECT_EQ(Play.mismatchCounter, counter + 2);
    ClickButton(GameMenuPanel, 1);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_EQ(Board.At(first).state, FaceUp);

    // Restart: a fresh deal, every card face down, the wrong pair forgotten.
    const auto before = Board.cells;
    PressEscape();
    Passes(25);
    ClickButton(GameMenuPanel, 2);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_TRUE(AllFaceDown());
    EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
    EXPECT_EQ(Play.mismatchCounter, 0);
    bool different = false;
    for (int i = 0; i < kCardCount; ++i)
        different |= before[i].face != Board.cells[i].face;
    EXPECT_TRUE(different);

    // Quit, then no: back to the in-game menu with nothing hovered.
    PressEscape();
    Passes(25);
    ClickButton(GameMenuPanel, 3);
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::GameQuitConfirm);
    Passes(25);
    EXPECT_EQ(GameQuitPanel.state.y, Display.ScreenHeight + 1 - 25 * GameQuitPanel.state.step);
    ClickButton(GameQuitPanel, kQuitNo);
    ClickButton(GameQuitPanel, kQuitYes);  // a second click while it slides out: nothing
    EXPECT_TRUE(Play.inProgress);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::GameMenu);
    EXPECT_EQ(GameQuitPanel.state.y, Display.ScreenHeight + 1);
    EXPECT_EQ(GameMenuPanel.state.hover, 0);
    // It advances after the confirmation, so it took its first step in the same pass.
    EXPECT_EQ(GameMenuPanel.state.slide, 24);

    // Quit, then yes: the game is abandoned and the main menu comes back.
    Passes(25);
    ClickButton(GameMenuPanel, 3);
    Passes(50);
    ASSERT_TRUE(platform::SpriteExists(kSpriteBoardCanvas));
    ClickButton(GameQuitPanel, kQuitYes);
    EXPECT_FALSE(Play.inProgress);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    EXPECT_EQ(MainMenuPanel.state.slide, 25);
    EXPECT_FALSE(platform::SpriteExists(kSpriteBoardCanvas));
    // The next deal composes the board afresh.
    Passes(25);
    StartGame();
    Passes(2);
    EXPECT_TRUE(platform::SpriteExists(kSpriteBoardCanvas));
}

TEST_F(GameFlow, TheTwoQuitConfirmationsRestWhereTheyBelong) {
    // From the main menu near the bottom edge, from the in-game menu near the middle.
    const int sh = Display.ScreenHeight;
    const int h = platform::SpriteHeight(kSpriteQuit);
    EXPECT_EQ(QuitPanel.state.step, h / 25 + 1);
    EXPECT_EQ(GameQuitPanel.state.step, (sh - (sh / 2 - h / 2)) / 25);
    const int bottomRest = sh + 1 - 25 * QuitPanel.state.step;
    const int middleRest = sh + 1 - 25 * GameQuitPanel.state.step;
    EXPECT_GT(bottomRest + h, sh - 25);
    EXPECT_NEAR(middleRest + h / 2, sh / 2, 25);

    // Main menu quit, then yes: the game ends at once.
    ClickButton(MainMenuPanel, 5);
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::QuitConfirm);
    Passes(24);
    ClickButton(QuitPanel, kQuitYes);
    EXPECT_EQ(Shell.QuitRequested, 1);
}

// A pair found just before the in-game menu opens fades out under the dimmed board and stays
// gone; play's first update after Resume takes it off the board.
TEST_F(GameFlow, APairFadesOutUnderTheInGameMenuAndLeavesAtResume) {
    StartGame();
    const CellPos mate = MateOf(0, 0);
    ClickCard(0, 0);
    ClickCard(mate.column, mate.row);
    RunFramePass();  // compared: the pair fades from the next frame on
    ASSERT_EQ(Play.phase, TurnPhase::PairFading);
    PressEscape();
    ASSERT_EQ(Shell.ScreenState, Screen::GameMenu);
    // Drawing only reads: the board drawn again is at the same level.
    const int level = Play.fadeLevel;
    ASSERT_GT(level, 0);
    DrawScreenState();
    DrawScreenState();
    EXPECT_EQ(Play.fadeLevel, level);
    Passes(40);
    EXPECT_EQ(Play.fadeLevel, 0);
    EXPECT_EQ(Board.At(0, 0).state, Matched);
    EXPECT_EQ(Play.cardsLeft, kCardCount);
    ClickButton(GameMenuPanel, 1);
    Passes(24);
    EXPECT_EQ(Shell.ScreenState, Screen::GameMenu);
    EXPECT_EQ(Play.cardsLeft, kCardCount);
    RunFramePass();  // the slide-out ends and play's update runs in the same pass
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_EQ(Board.At(0, 0).state, Removed);
    EXPECT_EQ(Board.At(mate).state, Removed);
    EXPECT_EQ(Play.cardsLeft, kCardCount - 2);
}

// The frame drawn from a board composed one changed card at a time is the very frame of a
// board composed whole.
TEST_F(GameFlow, ABoardComposedCardByCardLooksComposedWhole) {
    StartGame();
    FindOnePair();
    ClickCard(0, 0);
    ClickCard(MateOf(0, 0).column == 0 && MateOf(0, 0).row == 1 ? 0 : 0,
              MateOf(0, 0).column == 0 && MateOf(0, 0).row == 1 ? 2 : 1);
    auto frame = [] {
        RunFramePass();
        std::vector<uint32_t> pixels;
        const SpriteId grab = platform::GrabScreen(kSpriteScreenshot);
        for (int y = 0; y < platform::SpriteHeight(grab); ++y)
            for (int x = 0; x < platform::SpriteWidth(grab); ++x)
                pixels.push_back(platform::SpritePixel(grab, x, y));
        return pixels;
    };
    const auto pieceByPiece = frame();
    ForgetComposedBoard();
    const auto whole = frame();
    ASSERT_EQ(pieceByPiece.size(), whole.size());
    EXPECT_TRUE(pieceByPiece == whole);
}

// Fading frames drawn on the frame before (only the pair's places drawn again) are the very
// frames of a board drawn whole.
TEST_F(GameFlow, AFadeDrawnOnTheLastFrameLooksDrawnWhole) {
    StartGame();
    auto grab = [] {
        std::vector<uint32_t> pixels;
        const SpriteId shot = platform::GrabScreen(kSpriteScreenshot);
        for (int y = 0; y < platform::SpriteHeight(shot); ++y)
            for (int x = 0; x < platform::SpriteWidth(shot); ++x)
                pixels.push_back(platform::SpritePixel(shot, x, y));
        return pixels;
    };
    ClickCard(0, 0);
    const CellPos mate = MateOf(0, 0);
    ClickCard(mate.column, mate.row);
    Passes(3);  // the pair is marked and the board composed without it
    // Each frame of the fade is sent to the window only around the pair, every pixel that
    // changed on screen within.
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint32_t> before = platform::testing::ShownFramePixels();
        const int partly = platform::testing::PartlyPresentedFrames();
        RunFramePass();
        EXPECT_EQ(platform::testing::PartlyPresentedFrames(), partly + 1);
        const std::vector<uint32_t> after = platform::testing::ShownFramePixels();
        ASSERT_EQ(after.size(), before.size());
        const auto sent = platform::testing::LastPresentedParts();
        int sentPixels = 0;
        for (const auto& part : sent)
            sentPixels += part.width * part.height;
        EXPECT_LT(sentPixels, Display.ScreenWidth * Display.ScreenHeight / 10);
        int changed = 0, outside = 0;
        for (size_t p = 0; p < after.size(); ++p) {
            const int x = static_cast<int>(p % static_cast<size_t>(Display.ScreenWidth));
            const int y = static_cast<int>(p / static_cast<size_t>(Display.ScreenWidth));
            if (before[p] == after[p]) continue;
            ++changed;
            outside += std::none_of(sent.begin(), sent.end(), [&](const auto& part) {
                return x >= part.x && x < part.x + part.width && y >= part.y &&
                       y < part.y + part.height;
            });
        }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0);
    }
    int compared = 0;
    while (Play.fadeLevel > 8 && Play.phase == TurnPhase::PairFading) {
        const int before = Play.fadeLevel;
        RunFramePass();
        const auto onLastFrame = grab();
        const int after = Play.fadeLevel;
        Play.fadeLevel = before;
        ForgetComposedBoard();
        DrawScreenState();
        EXPECT_TRUE(grab() == onLastFrame) << "at level " << before;
        Play.fadeLevel = after;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
