// The board's shape, shared by the rules that play on it and the layout that fits it on the
// screen: 10 columns and 6 rows of cards, every one of the 30 faces on two of them.
#pragma once

constexpr int kBoardColumns = 10;
constexpr int kBoardRows = 6;
constexpr int kFaceCount = 30;
constexpr int kCellGap = 10;  // pixels between two cards: the cell pitch is TileSize + 10
