// Picks, the comparison of a turn's two cards, the wrong pair's wait, the pair's fade and
// removal, and the game's end.
#include "game/turns.h"

#include <algorithm>

#include "game/play_clock.h"

// A pick is refused outside a game, off the board, and while a turn is being compared, shown wrong
// or fading. It is also refused on any card that is not face down, so one card can never fill both
// picks. The first accepted pick of a turn goes to firstPick and the second to secondPick.
bool PickCard(CellPos cell) {
    if (!Play.inProgress || !OnBoard(cell)) return false;
    if (Play.phase != TurnPhase::NoCardUp && Play.phase != TurnPhase::OneCardUp) return false;
    CardCell& card = Board.At(cell);
    if (card.state != FaceDown) return false;
    card.state = FaceUp;
    if (Play.phase == TurnPhase::NoCardUp) {
        Play.firstPick = cell;
        Play.phase = TurnPhase::OneCardUp;
    } else {
        Play.secondPick = cell;
        Play.phase = TurnPhase::TwoCardsUp;
    }
    return true;
}

namespace {

void SetPickedCards(CardState state) {
    Board.At(Play.firstPick).state = state;
    Board.At(Play.secondPick).state = state;
}

// Equal faces make both cards Matched and start their fade at full 255. Otherwise the pair stays
// face up while ResolveTurn counts mismatchCounter on from 1.
TurnEvent Compare() {
    if (Board.At(Play.firstPick).face == Board.At(Play.secondPick).face) {
        SetPickedCards(Matched);
        Play.fadeLevel = 255;
        Play.phase = TurnPhase::PairFading;
        return TurnEvent::PairFound;
    }
    // The comparing update is the first of the 82 the wrong pair is shown for.
    Play.mismatchCounter = 1;
    Play.phase = TurnPhase::WrongPairShown;
    return TurnEvent::None;
}

// Runs on the update after the fade reached 0. The level goes back to 255 for the next pair. Only
// the pair that empties the board freezes the play time into elapsed and ends the game.
TurnEvent RemoveFadedPair(int64_t now) {
    SetPickedCards(Removed);
    Play.phase = TurnPhase::NoCardUp;
    Play.cardsLeft -= 2;
    Play.fadeLevel = 255;
    if (Play.cardsLeft > 0) return TurnEvent::PairRemoved;
    Play.clock.elapsed = PlayTime(now);
    Play.inProgress = false;
    return TurnEvent::GameOver;
}

}  // namespace

// A wrong pair is held for 1 comparing update, then 80 updates that raise the counter from 1 to
// 81, then 1 update that turns the pair back: 82 in all. NoCardUp and OneCardUp wait for picks.
TurnEvent ResolveTurn(int64_t now) {
    if (!Play.inProgress) return TurnEvent::None;
    switch (Play.phase) {
        case TurnPhase::NoCardUp:
        case TurnPhase::OneCardUp:
            break;
        case TurnPhase::TwoCardsUp:
            return Compare();
        case TurnPhase::WrongPairShown:
            if (Play.mismatchCounter < kMismatchUpdates) {
                Play.mismatchCounter += 1;
                break;
            }
            SetPickedCards(FaceDown);
            Play.mismatchCounter = 0;
            Play.phase = TurnPhase::NoCardUp;
            break;
        case TurnPhase::PairFading:
            if (Play.fadeLevel < 1) return RemoveFadedPair(now);
            break;
    }
    return TurnEvent::None;
}

void AdvanceFade() {
    if (Play.phase != TurnPhase::PairFading) return;
    // With a step of 8, a fade from 255 reaches 0 on its 32nd update (255 - 31 * 8 = 7, clamped to
    // 0 on the next).
    Play.fadeLevel = std::max(Play.fadeLevel - kFadeStepPerUpdate, 0);
}

// The second card trails the first by kFadeStep and is clamped at 0. At level 100, card 0 shows
// 100 and card 1 shows 96.
int FadeLevelOf(int nth) {
    return std::max(Play.fadeLevel - kFadeStep * nth, 0);
}
