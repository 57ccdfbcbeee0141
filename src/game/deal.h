// Dealing: the deck is filled in face order, shuffled twice, and given out face down in
// board order; the play state and the clock start afresh.
#pragma once

#include <array>
#include <cstdint>

#include "assets/sprite_numbers.h"

// Fills the board from the 30 faces and starts a game at `now`.
// Cell (c, r) spans left = offsetX + (tileSize + 10) * c to left + tileSize, and the same
// downwards; the rectangles stay fixed for the whole game.
void DealBoard(const std::array<SpriteId, kFaceCount>& faces, int64_t now, int tileSize,
               int offsetX, int offsetY);
