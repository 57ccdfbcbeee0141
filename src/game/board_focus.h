// The keyboard's place on the board: a focus on one card, moved by the arrows to the
// nearest remaining card in that direction, so that every remaining card can be reached.
#pragma once

#include "game/board.h"

enum class Direction { Up, Down, Left, Right };

struct BoardFocusState {
    bool shown = false;
    CellPos cell;
};
extern BoardFocusState BoardFocus;

// The first move shows the focus on the top-left remaining card without moving it; later
// ones go to the nearest remaining card that way: in the same row (or column) when there
// is one, else the nearest beyond it. Nothing happens at an edge. True when the focus
// appeared or moved.
bool MoveFocus(Direction direction);
// The mouse took over.
void HideFocus();
// Picks the focused card, as a click on it would; false when nothing turned.
bool PickFocusedCard();
// Puts the focus back to its start-up value: hidden.
void ResetBoardFocus();
