// The board's geometry: cells to screen rectangles and a pointer back to its cell.
#include "game/board_geometry.h"

CardRect CardRectOf(const BoardPlacement& placement, CellPos cell) {
    const int pitch = placement.tileSize + kCellGap;
    const int left = placement.offsetX + pitch * cell.column;
    const int top = placement.offsetY + pitch * cell.row;
    return {left, top, left + placement.tileSize, top + placement.tileSize};
}

namespace {

// The cell along one axis: strictly inside its card, not on its edge nor in the gap after.
bool Along(int at, int offset, int tileSize, int count, int32_t& index) {
    const int from = at - offset;
    if (from <= 0) return false;
    const int pitch = tileSize + kCellGap;
    index = from / pitch;
    const int within = from - index * pitch;
    return index < count && within > 0 && within < tileSize;
}

}  // namespace

bool CellUnder(const BoardPlacement& placement, int x, int y, CellPos& cell) {
    CellPos found;
    if (!Along(x, placement.offsetX, placement.tileSize, kBoardColumns, found.column) ||
        !Along(y, placement.offsetY, placement.tileSize, kBoardRows, found.row))
        return false;
    cell = found;
    return true;
}
