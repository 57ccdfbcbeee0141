// The board and the play state, and their reset.
#include "game/board.h"

BoardCells Board;
PlayState Play;
std::array<int32_t, kCardCount> Deck{};

void ResetBoard() {
    Board = BoardCells{};
    Play = PlayState{};
    Deck.fill(0);
}
