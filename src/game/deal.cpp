// The deal. Two uniform shuffles per deal, from the platform's generator, which seeds
// itself once per run: every deal and every run gives another layout.
#include "game/deal.h"

#include "game/board.h"
#include "game/play_clock.h"
#include "platform/system.h"

void DealBoard(int64_t now) {
    for (int k = 0; k < kCardCount; ++k)
        Deck[k] = k / 2;
    platform::ShuffleInts(Deck.data(), kCardCount);
    platform::ShuffleInts(Deck.data(), kCardCount);
    int n = 0;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            CardCell& cell = Board.At(c, r);
            cell.state = FaceDown;
            cell.face = Deck[n++];
        }
    }
    const GameClockState keep = Play.clock;
    Play = PlayState{};
    Play.clock = keep;
    Play.cardsLeft = kCardCount;
    StartClock(now);
    Play.inProgress = true;
}
