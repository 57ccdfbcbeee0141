// The board: 60 cards in 10 columns and 6 rows, every one of the 30 faces on exactly two
// cards, and the play state of the game on it. The board is stored column by column and
// every pass over it runs the columns in the outer loop, the rows in the inner one.
#pragma once

#include <array>
#include <cstdint>

#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"

constexpr int kCardCount = kBoardColumns * kBoardRows;
static_assert(kCardCount == 2 * kFaceCount, "every face lies on exactly two cards");

enum CardState : int8_t {
    Removed = 0,   // one of a found pair, gone; nothing drawn, cannot be picked
    FaceDown = 1,  // the back shows; can be picked
    FaceUp = 2,    // picked in this turn
    Matched = 3,   // one of a found pair, fading out
};

struct CardCell {
    int32_t face = 0;  // sprite handle of the face (a FaceTable entry)
    int32_t left = 0;  // screen rectangle; right = left + TileSize, bottom = top + TileSize
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    CardState state = Removed;
};

struct CellPos {
    int32_t column = 0;
    int32_t row = 0;
};

struct BoardCells {
    std::array<CardCell, kCardCount> cells{};
    CardCell& At(int column, int row) { return cells[column * kBoardRows + row]; }
    const CardCell& At(int column, int row) const { return cells[column * kBoardRows + row]; }
    CardCell& At(CellPos p) { return At(p.column, p.row); }
};

// The play-time clock in milliseconds of the platform's clock. It only runs while no
// pause holds it: every pause reason stops it once, however often it is reported.
struct GameClockState {
    int64_t startMoment = 0;  // moved forward by every excluded pause
    int64_t pauseMoment = 0;  // when the clock stopped
    int64_t elapsed = 0;      // the play time, written when the game ends
    uint32_t pausedBy = 0;    // the pause reasons holding the clock now
};

// Why the clock stands still: the in-game menu (any screen but play), or the window
// being away (inactive or minimised).
enum PauseReason : uint32_t {
    PauseMenu = 1,
    PauseWindow = 2,
};

struct PlayState {
    int32_t picks = 0;  // cards turned up in this turn: 0, 1 or 2
    CellPos firstPick;
    CellPos secondPick;
    int32_t cardsLeft = 0;
    int32_t fadeLevel = 255;  // intensity of the fading pair; 255 while none fades
    bool matchSoundDone = false;
    int32_t mismatchCounter = 0;
    bool inProgress = false;  // a game is on and the board takes picks
    GameClockState clock;
};

extern BoardCells Board;
extern PlayState Play;
extern std::array<int32_t, kCardCount> Deck;

// Puts the board and the play state back to their start-up values.
void ResetBoard();
