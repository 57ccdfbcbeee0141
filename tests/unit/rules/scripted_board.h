// Shared by the rules tests: a dealt board with the faces where the test wants them, and
// frames played the way the game plays them, the board drawn first and then updated.
#pragma once

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "game/board.h"
#include "game/deal.h"
#include "game/turns.h"

namespace rules_test {

// The board of a 1280x720 screen.
constexpr int kTile = 110;
constexpr int kOffsetX = 45;
constexpr int kOffsetY = 5;
constexpr int kFrameMs = 16;

inline std::array<SpriteId, kFaceCount> TestFaces() {
    std::array<SpriteId, kFaceCount> faces{};
    for (int f = 0; f < kFaceCount; ++f)
        faces[f] = 100 + f;
    return faces;
}

inline void Deal(int64_t now) {
    DealBoard(TestFaces(), now, kTile, kOffsetX, kOffsetY);
}

// A deal with the shuffle undone: every column holds three pairs stacked, (c, 0)/(c, 1),
// (c, 2)/(c, 3) and (c, 4)/(c, 5), so (c, 0)/(c, 2) is a wrong pair.
inline void DealScripted(int64_t now) {
    Deal(now);
    for (int n = 0; n < kCardCount; ++n)
        Board.cells[n].face = 100 + n / 2;
}

// A click in the middle of a card.
inline bool Click(CellPos p) {
    const CardCell& cell = Board.At(p);
    return PickCard((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

struct Frame {
    std::vector<int> levels;  // the fade level each Matched card was drawn at, in board order
    TurnEvent event = TurnEvent::None;
};

// One frame: every Matched card takes its fade level as it is drawn, then one update.
inline Frame PlayFrame(int64_t now) {
    Frame frame;
    for (const CardCell& cell : Board.cells)
        if (cell.state == Matched) frame.levels.push_back(TakeFadeLevel());
    frame.event = ResolveTurn(now);
    return frame;
}

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetBoard(); }

    Frame NextFrame() {
        now += kFrameMs;
        return PlayFrame(now);
    }
    // Plays frames until the turn is over (no card up); false if it never ends.
    bool PlayOutTurn() {
        for (int i = 0; i < 500 && Play.picks != 0; ++i)
            NextFrame();
        return Play.picks == 0;
    }

    int64_t now = 1000;
};

}  // namespace rules_test
