// Where the cards sit on the screen: cell (c, r) spans left = offsetX + (tileSize + 10) * c
// to left + tileSize, and the same downwards. The drawing places cards by it and a click
// finds its cell by it; the rules never see a pixel.
#pragma once

#include <cstdint>

#include "game/board.h"

// The board's place on the current screen (the layout's TileSize, OffsetX and OffsetY).
struct BoardPlacement {
    int32_t tileSize = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

struct CardRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // left + tileSize
    int32_t bottom = 0;
};

CardRect CardRectOf(const BoardPlacement& placement, CellPos cell);
// The cell whose card (x, y) lies strictly inside: a card's border pixels and the gaps
// between cards hit nothing. False when no card's rectangle holds the point.
bool CellUnder(const BoardPlacement& placement, int x, int y, CellPos& cell);
