// Shared by the rules tests: a dealt board with the faces where the test wants them, and
// frames played the way the game plays them: the board drawn first (it only reads the fade
// levels), then updated.
#pragma once

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "game/board.h"
#include "game/board_focus.h"
#include "game/deal.h"
#include "game/turns.h"

namespace rules_test {

constexpr int kFrameMs = 16;

inline void Deal(int64_t now) {
    DealBoard(now);
}

// A deal with the shuffle undone: every column holds three pairs stacked, (c, 0)/(c, 1),
// (c, 2)/(c, 3) and (c, 4)/(c, 5), so (c, 0)/(c, 2) is a wrong pair.
inline void DealScripted(int64_t now) {
    Deal(now);
    for (int n = 0; n < kCardCount; ++n)
        Board.cells[n].face = n / 2;
}

inline bool Click(CellPos p) {
    return PickCard(p);
}

struct Frame {
    std::vector<int> levels;  // the fade level each Matched card was drawn at, in board order
    TurnEvent event = TurnEvent::None;
};

// The fade levels the Matched cards are drawn at, in board order.
inline std::vector<int> DrawnLevels() {
    std::vector<int> levels;
    for (const CardCell& cell : Board.cells)
        if (cell.state == Matched) levels.push_back(FadeLevelOf(static_cast<int>(levels.size())));
    return levels;
}

// One frame of play: the board drawn, then its updates, the fade's and the turn's.
inline Frame PlayFrame(int64_t now) {
    Frame frame;
    frame.levels = DrawnLevels();
    AdvanceFade();
    frame.event = ResolveTurn(now);
    return frame;
}

// One frame of the in-game menu over the board: the fade goes on, the turn waits.
inline Frame MenuFrame() {
    Frame frame;
    frame.levels = DrawnLevels();
    AdvanceFade();
    return frame;
}

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetBoard();
        ResetBoardFocus();
    }

    Frame NextFrame() {
        now += kFrameMs;
        return PlayFrame(now);
    }
    // Plays frames until the turn is over (no card up); false if it never ends.
    bool PlayOutTurn() {
        for (int i = 0; i < 500 && Play.phase != TurnPhase::NoCardUp; ++i)
            NextFrame();
        return Play.phase == TurnPhase::NoCardUp;
    }

    int64_t now = 1000;
};

}  // namespace rules_test
