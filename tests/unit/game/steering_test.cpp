// Playing without a mouse, headless: the keyboard through the panels and the board, and a
// virtual game controller through a whole game and every menu on the way.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "assets/sprite_numbers.h"
#include "game/board.h"
#include "game/board_focus.h"
#include "game/result_panel.h"
#include "headless_game.h"
#include "panels/game_menu.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "panels/settings_panel.h"
#include "platform/controller.h"
#include "platform/testing.h"
#include "settings/game_settings.h"
#include "shell/screens.h"

namespace {

using headless::Passes;

class Steering : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
        headless::StartGame("steering-home", headless::kWindowedPrefs);
        prepared = true;
        headless::ReachMainMenu();
    }
    void TearDown() override {
        if (prepared) platform::Shutdown();
        prepared = false;
    }
    static void Key(const char* name) {
        ASSERT_TRUE(platform::testing::InjectKey(name, true));
        RunFramePass();
        ASSERT_TRUE(platform::testing::InjectKey(name, false));
        RunFramePass();
    }
    bool prepared = false;
};

TEST_F(Steering, KeysMoveThePanelsHoverAndActAsClicks) {
    // From nothing hovered Down takes the first button and Up the last; both wrap.
    Key("Down");
    EXPECT_EQ(MainMenuPanel.state.hover, 1);
    EXPECT_EQ(MainMenuPanel.slots[1].sprite, kSpriteMainMenuStrips + 1);
    Key("Up");
    EXPECT_EQ(MainMenuPanel.state.hover, 5);
    Key("Tab");
    EXPECT_EQ(MainMenuPanel.state.hover, 1);
    ASSERT_TRUE(platform::testing::InjectKey("Left Shift", true));
    Key("Tab");
    ASSERT_TRUE(platform::testing::InjectKey("Left Shift", false));
    EXPECT_EQ(MainMenuPanel.state.hover, 5);
    // The resting pointer does not take the hover away while the keyboard steers.
    Passes(10);
    EXPECT_EQ(MainMenuPanel.state.hover, 5);
    Key("Down");
    Key("Return");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::Playing);

    // On the board: the first arrow shows the focus on the top-left card, Enter turns it.
    EXPECT_FALSE(BoardFocus.shown);
    Key("Right");
    EXPECT_TRUE(BoardFocus.shown);
    EXPECT_EQ(BoardFocus.cell.column, 0);
    Key("D");
    Key("S");
    EXPECT_EQ(BoardFocus.cell.column, 1);
    EXPECT_EQ(BoardFocus.cell.row, 1);
    Key("space");
    EXPECT_EQ(Board.At(1, 1).state, FaceUp);

    // The in-game menu: Down twice is Restart; the focus keeps its place.
    Key("Escape");
    Passes(25);
    Key("Down");
    Key("Down");
    EXPECT_EQ(GameMenuPanel.state.hover, 2);
    Key("Return");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_EQ(Board.At(1, 1).state, FaceDown);
    EXPECT_TRUE(BoardFocus.shown);
    EXPECT_EQ(BoardFocus.cell.row, 1);
}

TEST_F(Steering, AClickActsOnWhatIsUnderThePointerNotOnTheKeyboardsHover) {
    Key("Up");
    ASSERT_EQ(MainMenuPanel.state.hover, 5);  // quit, by the keyboard
    const ButtonSlot& play = MainMenuPanel.slots[1];
    DispatchClick((play.hitLeft + play.hitRight) / 2, (play.hitTop + play.hitBottom) / 2);
    EXPECT_EQ(MainMenuPanel.state.hover, 1);
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::Playing);
}

TEST_F(Steering, TheSettingsRowsCycleBothWaysAndSkipTheGreyedSize) {
    Key("Down");
    Key("Down");
    Key("Return");
    Passes(50);
    ASSERT_EQ(Shell.ScreenState, Screen::Settings);
    Key("Down");
    Key("Down");
    Key("Down");
    Key("Down");  // the screen mode row
    ASSERT_EQ(SettingsPanel.state.hover, 4);
    Key("Right");
    EXPECT_EQ(Settings.EditGameScreen, Borderless);
    Key("Down");  // the window size is greyed now: straight to apply
    EXPECT_EQ(SettingsPanel.state.hover, kSettingsApply);
    Key("Up");
    Key("Left");
    EXPECT_EQ(Settings.EditGameScreen, Windowed);
    Key("Down");
    EXPECT_EQ(SettingsPanel.state.hover, 5);
    Key("Left");
    EXPECT_EQ(Settings.EditResolution, 0);
    Key("Left");
    EXPECT_EQ(Settings.EditResolution, 8);
    Key("Right");
    Key("Right");
    EXPECT_EQ(Settings.EditResolution, 1);
    // Down twice is cancel; Enter leaves without changes.
    Key("Down");
    Key("Down");
    EXPECT_EQ(SettingsPanel.state.hover, kSettingsCancel);
    Key("Return");
    Passes(25);
    EXPECT_EQ(Shell.ScreenState, Screen::MainMenu);
    EXPECT_EQ(Settings.GameScreen, Windowed);
}

// The game from its very first frame, windowed, with the pointer resting in the window.
class SteeringFromTheStart : public Steering {
  protected:
    void SetUp() override {
        if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
        headless::StartGame("steering-start-home", headless::kWindowedPrefs);
        prepared = true;
    }
    void TearDown() override {
        platform::testing::RestPointerInWindow(-1, -1);
        Steering::TearDown();
    }
    // The pointer comes to rest there, no move of it reported (it was there all along).
    static void RestPointerOn(const ButtonSlot& slot) {
        platform::testing::RestPointerInWindow((slot.hitLeft + slot.hitRight) / 2,
                                               (slot.hitTop + slot.hitBottom) / 2);
        RunFramePass();
    }
};

// Only a key that moves a focus hands the hover to the keyboard: keys during the studio
// logo and the title intro, or keys that move nothing, leave it to the resting pointer.
TEST_F(SteeringFromTheStart, KeysThatMoveNoFocusLeaveTheHoverToThePointer) {
    ASSERT_EQ(Shell.ScreenState, Screen::StudioLogo);
    Key("Down");
    Key("Return");
    for (int i = 0; i < 200 && Shell.ScreenState != Screen::TitleIntro; ++i)
        RunFramePass();
    ASSERT_EQ(Shell.ScreenState, Screen::TitleIntro);
    Key("Tab");
    Key("space");
    headless::ReachMainMenu();
    RestPointerOn(MainMenuPanel.slots[2]);
    EXPECT_EQ(MainMenuPanel.state.hover, 2);
    // In a column of buttons Left and Right move nothing.
    Key("Left");
    Key("Right");
    RestPointerOn(MainMenuPanel.slots[3]);
    EXPECT_EQ(MainMenuPanel.state.hover, 3);
    // Down does: from then on the keyboard's hover stays where the pointer rests.
    Key("Down");
    EXPECT_EQ(MainMenuPanel.state.hover, 4);
    RestPointerOn(MainMenuPanel.slots[1]);
    EXPECT_EQ(MainMenuPanel.state.hover, 4);
}

class Controller : public Steering {
  protected:
    void SetUp() override {
        Steering::SetUp();
        if (!prepared) return;
        pad = platform::testing::AttachVirtualController();
        if (pad < 0) GTEST_SKIP() << "no virtual controller support here";
        Passes(2);
        ASSERT_EQ(platform::ControllerCount(), 1);
    }
    void Press(const char* button) {
        ASSERT_TRUE(platform::testing::SetVirtualButton(pad, button, true));
        RunFramePass();
        ASSERT_TRUE(platform::testing::SetVirtualButton(pad, button, false));
        RunFramePass();
    }
    // Steps the focus to a card with the D-pad along the shortest way the arrows allow,
    // found by trying the moves on the board as it is.
    void FocusTo(CellPos target) {
        if (!BoardFocus.shown) Press("dpright");
        const BoardFocusState start = BoardFocus;
        const Direction directions[] = {Direction::Up, Direction::Down, Direction::Left,
                                        Direction::Right};
        const char* buttons[] = {"dpup", "dpdown", "dpleft", "dpright"};
        std::map<std::pair<int, int>, std::vector<int>> way{
            {{start.cell.column, start.cell.row}, {}}};
        std::deque<CellPos> todo{start.cell};
        while (!todo.empty()) {
            const CellPos at = todo.front();
            todo.pop_front();
            for (int d = 0; d < 4; ++d) {
                BoardFocus = {true, at};
                MoveFocus(directions[d]);
                const std::pair<int, int> next{BoardFocus.cell.column, BoardFocus.cell.row};
                if (way.count(next)) continue;
                way[next] = way[{at.column, at.row}];
                way[next].push_back(d);
                todo.push_back(BoardFocus.cell);
            }
        }
        BoardFocus = start;
        const auto found = way.find({target.column, target.row});
        ASSERT_NE(found, way.end()) << "no way to " << target.column << "," << target.row;
        for (int d : found->second)
            Press(buttons[d]);
        ASSERT_EQ(BoardFocus.cell.column, target.column);
        ASSERT_EQ(BoardFocus.cell.row, target.row);
    }
    int pad = -1;
};

TEST_F(Controller, AWholeGameAndTheMenusWithAController) {
    Press("dpdown");
    Press("a");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::Playing);
    while (Play.cardsLeft > 0) {
        CellPos first{-1, -1}, second{-1, -1};
        for (int i = 0; i < kCardCount && second.column < 0; ++i) {
            const CellPos p{i / kBoardRows, i % kBoardRows};
            if (Board.At(p).state != FaceDown) continue;
            if (first.column < 0) {
                first = p;
            } else if (Board.At(p).face == Board.At(first).face) {
                second = p;
            }
        }
        ASSERT_GE(second.column, 0);
        FocusTo(first);
        Press("a");
        FocusTo(second);
        Press("a");
        // The press's passes have compared the two cards already.
        ASSERT_EQ(Play.phase, TurnPhase::PairFading);
        for (int i = 0; i < 40 && Play.phase != TurnPhase::NoCardUp; ++i)
            RunFramePass();
    }
    ASSERT_EQ(Shell.ScreenState, Screen::Finished);
    Passes(25);
    // New game from the result panel, then Start opens the in-game menu and B resumes.
    Press("dpdown");
    EXPECT_EQ(ResultPanel.state.hover, 1);
    Press("a");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::Playing);
    EXPECT_EQ(Play.cardsLeft, kCardCount);
    Press("start");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::GameMenu);
    Press("b");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::Playing);
    // Quit the game, confirm with yes, and quit the game from the main menu.
    Press("start");
    Passes(25);
    Press("dpup");  // from nothing, up is the last button: quit
    EXPECT_EQ(GameMenuPanel.state.hover, 3);
    Press("a");
    Passes(50);
    ASSERT_EQ(Shell.ScreenState, Screen::GameQuitConfirm);
    Press("dpleft");
    EXPECT_EQ(GameQuitPanel.state.hover, kQuitYes);
    Press("a");
    Passes(25);
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
    Passes(25);
    Press("dpup");
    Press("a");
    Passes(50);
    ASSERT_EQ(Shell.ScreenState, Screen::QuitConfirm);
    Press("dpdown");
    Press("a");
    EXPECT_EQ(Shell.QuitRequested, 1);
    // Unplugged, it steers no more.
    EXPECT_TRUE(platform::testing::DetachVirtualController(pad));
    Passes(2);
    EXPECT_EQ(platform::ControllerCount(), 0);
}

TEST_F(Controller, AHeldDirectionRepeatsLikeAKey) {
    platform::SetClockForTests(10000);
    ASSERT_TRUE(platform::testing::SetVirtualAxis(pad, "lefty", 30000));
    RunFramePass();
    EXPECT_EQ(MainMenuPanel.state.hover, 1);
    // Nothing more until the repeat delay has passed, then a step every 70 ms.
    const struct {
        int64_t at;
        int hover;
    } steps[] = {{10100, 1}, {10399, 1}, {10400, 2}, {10460, 2}, {10470, 3}, {10540, 4}};
    for (const auto& step : steps) {
        platform::SetClockForTests(step.at);
        RunFramePass();
        EXPECT_EQ(MainMenuPanel.state.hover, step.hover) << step.at;
    }
    ASSERT_TRUE(platform::testing::SetVirtualAxis(pad, "lefty", 0));
    platform::SetClockForTests(11000);
    Passes(3);
    EXPECT_EQ(MainMenuPanel.state.hover, 4);
    platform::SetClockForTests(-1);
}

}  // namespace
