// Picks, the comparison of a turn's two cards, the fade's removal and the game's end.
#include "game/turns.h"

#include "game/board.h"
#include "game/play_clock.h"

bool PickCard(int x, int y) {
    if (!Play.inProgress || Play.picks == 2) return false;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            CardCell& cell = Board.At(c, r);
            // Strict on all sides: a card's border pixels and the gaps hit nothing.
            if (!(cell.left < x && x < cell.right && cell.top < y && y < cell.bottom)) continue;
            if (cell.state != FaceDown) continue;
            cell.state = FaceUp;
            (Play.picks == 0 ? Play.firstPick : Play.secondPick) = CellPos{c, r};
            Play.picks += 1;
            return true;
        }
    }
    return false;
}

TurnEvent ResolveTurn(int64_t now) {
    if (!Play.inProgress || Play.picks != 2) return TurnEvent::None;
    CardCell& first = Board.At(Play.firstPick);
    CardCell& second = Board.At(Play.secondPick);
    if (first.face != second.face) {
        if (Play.mismatchCounter >= kMismatchUpdates) {
            first.state = FaceDown;
            second.state = FaceDown;
            Play.mismatchCounter = 0;
            Play.picks = 0;
        } else {
            Play.mismatchCounter += 1;
        }
        return TurnEvent::None;
    }
    TurnEvent event = TurnEvent::None;
    if (!Play.matchSoundDone) {
        Play.matchSoundDone = true;
        event = TurnEvent::PairFound;
    }
    if (Play.fadeLevel == 255) {
        first.state = Matched;
        second.state = Matched;
    } else if (Play.fadeLevel < 1) {
        first.state = Removed;
        second.state = Removed;
        Play.picks = 0;
        Play.cardsLeft -= 2;
        Play.fadeLevel = 255;
        Play.matchSoundDone = false;
        event = TurnEvent::PairRemoved;
        if (Play.cardsLeft == 0) {
            Play.clock.elapsed = PlayTime(now);
            Play.inProgress = false;
            event = TurnEvent::GameOver;
        }
    }
    return event;
}

int TakeFadeLevel() {
    const int level = Play.fadeLevel;
    Play.fadeLevel = level > kFadeStep ? level - kFadeStep : 0;
    return level;
}
