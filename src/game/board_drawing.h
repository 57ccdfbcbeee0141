// Drawing the board: the background, then every card in board order with its shadow,
// and the fade of a found pair. The only animation on the board is that fade.
#pragma once

// Draws the board and lowers the fade of a found pair by 4 for each of its cards drawn.
void DrawBoard();
// Forgets the composed board, so the next drawing composes it afresh.
void ForgetComposedBoard();
// Lets go of the composed board's canvas (a screen of pixels) once play is left for the
// main menu; the next deal makes it again.
void LetGoOfComposedBoard();
