// Focus moves. A card of a found pair, fading or gone, is no longer a place to go to.
#include "game/board_focus.h"

#include <climits>
#include <cstdlib>

#include "game/turns.h"

BoardFocusState BoardFocus;

namespace {

bool Remaining(int column, int row) {
    const CardState state = Board.At(column, row).state;
    return state == FaceDown || state == FaceUp;
}

// The remaining card nearest the top-left corner, row by row.
bool TopLeft(CellPos& found) {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (Remaining(c, r)) {
                found = {c, r};
                return true;
            }
    return false;
}

}  // namespace

bool MoveFocus(Direction direction) {
    if (!BoardFocus.shown) {
        BoardFocus.shown = TopLeft(BoardFocus.cell);
        return BoardFocus.shown;
    }
    const CellPos from = BoardFocus.cell;
    const bool across = direction == Direction::Left || direction == Direction::Right;
    const int sign = direction == Direction::Right || direction == Direction::Down ? 1 : -1;
    // Ranked by: off the focus's own line, then the squared distance, then the offset
    // across the move.
    int best[3] = {INT_MAX, INT_MAX, INT_MAX};
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (!Remaining(c, r)) continue;
            const int along = across ? (c - from.column) * sign : (r - from.row) * sign;
            const int aside = across ? r - from.row : c - from.column;
            if (along <= 0) continue;
            const int rank[3] = {aside != 0, along * along + aside * aside, std::abs(aside)};
            if (rank[0] < best[0] ||
                (rank[0] == best[0] &&
                 (rank[1] < best[1] || (rank[1] == best[1] && rank[2] < best[2])))) {
                best[0] = rank[0];
                best[1] = rank[1];
                best[2] = rank[2];
                BoardFocus.cell = {c, r};
            }
        }
    }
    return best[0] != INT_MAX;
}

void HideFocus() {
    BoardFocus.shown = false;
}

bool PickFocusedCard() {
    if (!BoardFocus.shown) return false;
    return PickCard(BoardFocus.cell);
}

void ResetBoardFocus() {
    BoardFocus = BoardFocusState{};
}
