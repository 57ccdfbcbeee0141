// The turn rules: a pick turns a face-down card up; with two up, a pair fades away and
// leaves the board, a wrong pair turns back after 82 updates; the last pair ends the game.
// Picks come as cells: which cell lies under the pointer is the board's geometry's to say.
#pragma once

#include <cstdint>

#include "game/board.h"

constexpr int kMismatchUpdates = 81;  // a wrong pair turns back once the counter passes 80
constexpr int kFadeStep = 4;          // between the two cards of a fading pair
constexpr int kFadeStepPerUpdate = 2 * kFadeStep;

// Turns the face-down card at `cell`, unless no game is on or two cards are already up
// (the pick is dropped, not kept). True when a card turned.
bool PickCard(CellPos cell);

enum class TurnEvent {
    None,
    PairFound,    // the update that compares a pair: the pair sound starts now
    PairRemoved,  // the pair's fade ended and it left the board
    GameOver,     // the last pair left the board: the play time is in the clock's elapsed
};
// One update of the turn in play; `now` is the platform's millisecond clock.
TurnEvent ResolveTurn(int64_t now);

// One update of the fading pair. It runs wherever the board is shown, so a pair found just
// before the in-game menu opens fades out under it, while ResolveTurn waits for play.
void AdvanceFade();
// The intensity the fading pair's `nth` card (0 or 1, in board order) shows at now.
int FadeLevelOf(int nth);
