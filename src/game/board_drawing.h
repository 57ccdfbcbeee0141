// Drawing the board: the background, then every card in board order with its shadow,
// and the fade of a found pair. The only animation on the board is that fade.
#pragma once

#include "game/board_geometry.h"

// The board's place on the current screen, from the layout.
BoardPlacement CurrentBoardPlacement();

// Draws the board as the rules have it; the fading pair at its level, the second card 4
// steps below the first.
void DrawBoard();
// Forgets the composed board, so the next drawing composes it afresh.
void ForgetComposedBoard();
// Lets go of the composed board's canvas (a screen of pixels) once play is left for the
// main menu; the next deal makes it again.
void LetGoOfComposedBoard();
