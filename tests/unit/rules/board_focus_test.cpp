// The keyboard's focus on boards drawn as text: where the first arrow puts it, where each
// arrow moves it past gaps and edges, that every remaining card can be reached, and that
// Enter on it picks the card as a click on it would.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/board_focus.h"
#include "scripted_board.h"

namespace {

using namespace rules_test;

class BoardFocusTest : public RulesTest {
  protected:
    // Six rows of ten: '#' a face-down card, '.' a removed one.
    void Lay(const std::vector<std::string>& rows) {
        DealScripted(now);
        for (int r = 0; r < kBoardRows; ++r)
            for (int c = 0; c < kBoardColumns; ++c)
                Board.At(c, r).state = rows[r][c] == '#' ? FaceDown : Removed;
    }
    static void FocusOn(CellPos cell) {
        BoardFocus.shown = true;
        BoardFocus.cell = cell;
    }
};

const std::vector<std::string> kFull(6, "##########");

TEST_F(BoardFocusTest, TheFirstArrowShowsTheTopLeftRemainingCardWithoutMoving) {
    const std::vector<std::string> gappy = {
        "..........",  //
        "...#######",  //
        "##########",  //
        "##########",  //
        "##########",  //
        "##########",
    };
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        Lay(gappy);
        HideFocus();
        MoveFocus(d);
        EXPECT_TRUE(BoardFocus.shown);
        EXPECT_TRUE(BoardFocus.cell == (CellPos{3, 1}));
    }
}

TEST_F(BoardFocusTest, ArrowsGoToTheNearestRemainingCardThatWay) {
    // X marks where the focus starts in each case; the arrow's target is given.
    const std::vector<std::string> board = {
        "##.#######",  //
        "#.....####",  //
        "##########",  //
        "#..#######",  //
        "##########",  //
        "..#######.",
    };
    struct Case {
        CellPos from;
        Direction direction;
        CellPos to;
    };
    const Case cases[] = {
        {{0, 0}, Direction::Left, {0, 0}},   // nothing at the edge
        {{0, 0}, Direction::Up, {0, 0}},     //
        {{9, 4}, Direction::Right, {9, 4}},  //
        {{8, 5}, Direction::Down, {8, 5}},   //
        {{1, 0}, Direction::Right, {3, 0}},  // over a gap in the row
        {{3, 0}, Direction::Left, {1, 0}},   //
        {{0, 1}, Direction::Right, {6, 1}},  // across five gaps
        {{1, 0}, Direction::Down, {1, 2}},   // over a gap in the column
        {{1, 4}, Direction::Down, {2, 5}},   // none below in the column: the nearest beyond
        {{0, 4}, Direction::Down, {2, 5}},   //
        {{9, 4}, Direction::Down, {8, 5}},   //
        {{2, 0}, Direction::Down, {2, 2}},   // from a removed card's place, too
    };
    for (const Case& c : cases) {
        Lay(board);
        FocusOn(c.from);
        MoveFocus(c.direction);
        EXPECT_TRUE(BoardFocus.cell == c.to)
            << "from " << c.from.column << "," << c.from.row << " to " << BoardFocus.cell.column
            << "," << BoardFocus.cell.row;
    }
}

// Every remaining card can be reached from every other by arrows alone.
void ExpectAllReachable(const std::vector<std::string>& rows) {
    std::vector<CellPos> remaining;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (rows[r][c] == '#') remaining.push_back({c, r});
    for (CellPos start : remaining) {
        std::set<std::pair<int, int>> seen{{start.column, start.row}};
        std::vector<CellPos> todo{start};
        while (!todo.empty()) {
            const CellPos at = todo.back();
            todo.pop_back();
            for (Direction d :
                 {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
                BoardFocus.shown = true;
                BoardFocus.cell = at;
                MoveFocus(d);
                if (seen.insert({BoardFocus.cell.column, BoardFocus.cell.row}).second)
                    todo.push_back(BoardFocus.cell);
            }
        }
        EXPECT_EQ(seen.size(), remaining.size()) << "from " << start.column << "," << start.row;
    }
}

TEST_F(BoardFocusTest, EveryRemainingCardCanBeReached) {
    const std::vector<std::vector<std::string>> boards = {
        kFull,
        {"#.........", "..........", "..........", "..........", "..........", ".........#"},
        {"..........", "...#......", "..........", "..........", "......#...", ".........."},
        {"#.........", "..........", "..........", "..........", "..........", "#........."},
        {"##........", "..........", "..........", "..........", "..........", "........##"},
        {"#...#.....", "..#...#...", "....#...#.", "#.#.#.#.#.", ".#.#.#.#.#", "#........#"},
    };
    for (const auto& board : boards) {
        Lay(board);
        ExpectAllReachable(board);
    }
}

TEST_F(BoardFocusTest, EnterPicksTheFocusedCardAsAClickWould) {
    Lay(kFull);
    FocusOn({0, 0});
    EXPECT_TRUE(PickFocusedCard());
    EXPECT_EQ(Board.At(0, 0).state, FaceUp);
    EXPECT_FALSE(PickFocusedCard());  // a face-up card, as a click on it
    EXPECT_EQ(Play.phase, TurnPhase::OneCardUp);
    FocusOn({0, 2});  // (0, 0) and (0, 2) are a wrong pair
    EXPECT_TRUE(PickFocusedCard());
    FocusOn({5, 5});
    EXPECT_FALSE(PickFocusedCard());  // a third pick is dropped, as a click is
    EXPECT_EQ(Board.At(5, 5).state, FaceDown);
    ASSERT_TRUE(PlayOutTurn());
    // A found pair's place: nothing to turn.
    Board.At(4, 4).state = Removed;
    FocusOn({4, 4});
    EXPECT_FALSE(PickFocusedCard());
    // A hidden focus turns nothing.
    HideFocus();
    EXPECT_FALSE(PickFocusedCard());
    EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
}

TEST_F(BoardFocusTest, TheFocusStaysThroughARestart) {
    Lay(kFull);
    FocusOn({4, 3});
    MoveFocus(Direction::Right);
    Deal(now);
    EXPECT_TRUE(BoardFocus.shown);
    EXPECT_TRUE(BoardFocus.cell == (CellPos{5, 3}));
    EXPECT_TRUE(PickFocusedCard());
    EXPECT_EQ(Board.At(5, 3).state, FaceUp);
}

TEST_F(BoardFocusTest, OnePairLeftOnDifferentRowsAndColumns) {
    Lay({"..........", "..#.......", "..........", "..........", ".......#..", ".........."});
    FocusOn({2, 1});
    for (Direction d : {Direction::Right, Direction::Down}) {
        FocusOn({2, 1});
        MoveFocus(d);
        EXPECT_TRUE(BoardFocus.cell == (CellPos{7, 4}));
    }
    for (Direction d : {Direction::Left, Direction::Up}) {
        FocusOn({7, 4});
        MoveFocus(d);
        EXPECT_TRUE(BoardFocus.cell == (CellPos{2, 1}));
    }
}

}  // namespace
