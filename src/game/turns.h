// The turn rules: a click turns a face-down card up; with two up, a pair fades away and
// leaves the board, a wrong pair turns back after 82 updates; the last pair ends the game.
#pragma once

#include <cstdint>

constexpr int kMismatchUpdates = 81;  // a wrong pair turns back once the counter passes 80
constexpr int kFadeStep = 4;          // per drawn card of a fading pair

// Turns the face-down card strictly inside whose rectangle (x, y) lies, unless no game is
// on or two cards are already up (the click is dropped, not kept). True when a card turned.
bool PickCard(int x, int y);

enum class TurnEvent {
    None,
    PairFound,    // the first update that sees a pair: the pair sound starts now
    PairRemoved,  // the pair's fade ended and it left the board
    GameOver,     // the last pair left the board: the play time is in the clock's elapsed
};
// One update of the turn in play; `now` is the platform's millisecond clock.
TurnEvent ResolveTurn(int64_t now);

// The intensity to draw the next Matched card at, lowering the fade for the one after.
int TakeFadeLevel();
