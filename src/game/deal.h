// Dealing: the deck is filled in face order, shuffled twice, and given out face down in
// board order; the play state and the clock start afresh.
#pragma once

#include <cstdint>

// Fills the board with the 30 faces, two cards each, and starts a game at `now`.
void DealBoard(int64_t now);
