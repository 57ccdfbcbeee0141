// The board: 60 cards in 10 columns and 6 rows, every one of the 30 faces on exactly two
// cards, and the play state of the game on it, in the game's own units: a card is a cell,
// a face is a face index. Where a card sits on the screen and what a face looks like are
// the drawing's. The board is stored column by column and every pass over it runs the
// columns in the outer loop, the rows in the inner one.
#pragma once

#include <array>
#include <cstdint>

#include "base/board_shape.h"

constexpr int kCardCount = kBoardColumns * kBoardRows;
static_assert(kCardCount == 2 * kFaceCount, "every face lies on exactly two cards");

enum CardState : int8_t {
    Removed = 0,   // one of a found pair, gone; nothing drawn, cannot be picked
    FaceDown = 1,  // the back shows; can be picked
    FaceUp = 2,    // picked in this turn
    Matched = 3,   // one of a found pair, fading out
};

struct CardCell {
    int32_t face = 0;  // face index, 0 to 29: the two cards of a pair hold the same one
    CardState state = Removed;
    bool operator==(const CardCell&) const = default;
};

struct CellPos {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const CellPos&) const = default;
};

constexpr bool OnBoard(CellPos p) {
    return p.column >= 0 && p.column < kBoardColumns && p.row >= 0 && p.row < kBoardRows;
}

struct BoardCells {
    std::array<CardCell, kCardCount> cells{};
    CardCell& At(int column, int row) { return cells[column * kBoardRows + row]; }
    const CardCell& At(int column, int row) const { return cells[column * kBoardRows + row]; }
    CardCell& At(CellPos p) { return At(p.column, p.row); }
    const CardCell& At(CellPos p) const { return At(p.column, p.row); }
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

// Where a turn stands. Picks are taken only with no card or one card up.
enum class TurnPhase : int8_t {
    NoCardUp,        // waiting for the first pick
    OneCardUp,       // waiting for the second pick
    TwoCardsUp,      // both picked; the next update compares them
    WrongPairShown,  // no pair: both stay face up while mismatchCounter runs, then turn back
    PairFading,      // a pair: both Matched, fading by fadeLevel, then gone
};

struct PlayState {
    TurnPhase phase = TurnPhase::NoCardUp;
    CellPos firstPick;
    CellPos secondPick;
    int32_t cardsLeft = 0;
    int32_t fadeLevel = 255;      // intensity of the fading pair's first card; 255 while none fades
    int32_t mismatchCounter = 0;  // updates the wrong pair has been shown, the comparing one too
    bool inProgress = false;      // a game is on and the board takes picks
    GameClockState clock;
};

extern BoardCells Board;
extern PlayState Play;
// The faces in the order the deal gives them out; it exists only to feed the deal.
extern std::array<int32_t, kCardCount> Deck;

// Puts the board, the play state and the deck back to their start-up values.
void ResetBoard();
