// The turn rules frame by frame: which picks turn a card, how long a wrong pair shows,
// how a pair fades and leaves (under the in-game menu too), the end of a game and a
// restart in the middle of a turn.
#include "game/turns.h"

#include <gtest/gtest.h>

#include "game/play_clock.h"
#include "scripted_board.h"

namespace {

using namespace rules_test;

bool BothUp(CellPos a, CellPos b) {
    return Board.At(a).state == FaceUp && Board.At(b).state == FaceUp;
}

int CardsUp() {
    int up = 0;
    for (const CardCell& cell : Board.cells)
        up += cell.state == FaceUp;
    return up;
}

// What a click may change.
struct Snapshot {
    std::array<CardState, kCardCount> states{};
    TurnPhase phase = TurnPhase::NoCardUp;
    int firstColumn = 0, firstRow = 0, secondColumn = 0, secondRow = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    Snapshot s;
    for (int n = 0; n < kCardCount; ++n)
        s.states[n] = Board.cells[n].state;
    s.phase = Play.phase;
    s.firstColumn = Play.firstPick.column;
    s.firstRow = Play.firstPick.row;
    s.secondColumn = Play.secondPick.column;
    s.secondRow = Play.secondPick.row;
    return s;
}

class Turns : public RulesTest {
  protected:
    // Turns a wrong pair up and counts the frames it is drawn face up.
    int FramesShown(CellPos a, CellPos b) {
        EXPECT_TRUE(Click(a));
        EXPECT_TRUE(Click(b));
        int shown = 0;
        for (int i = 0; i < 200; ++i) {
            if (!BothUp(a, b)) break;
            ++shown;
            NextFrame();
        }
        return shown;
    }
};

enum class Before { Deal, CardUp, PairGone, NoGame };

// The picks are about card (1, 1) or a place off the board.
struct PickCase {
    const char* what;
    Before before;
    CellPos cell;
    bool turns;
};

TEST_F(Turns, WhichPicksTurnACard) {
    const PickCase cases[] = {
        {"a face-down card", Before::Deal, {1, 1}, true},
        {"a card already face up", Before::CardUp, {1, 1}, false},
        {"the empty place of a removed card", Before::PairGone, {1, 1}, false},
        // The board as dealt but no game on, as before the first deal or after the last pair.
        {"no game on", Before::NoGame, {1, 1}, false},
        {"right of the last column", Before::Deal, {kBoardColumns, 1}, false},
        {"above the first row", Before::Deal, {1, -1}, false},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBoard();
        DealScripted(now);
        if (c.before == Before::CardUp) {
            ASSERT_TRUE(Click({1, 1}));
        } else if (c.before == Before::PairGone) {
            ASSERT_TRUE(Click({1, 0}));
            ASSERT_TRUE(Click({1, 1}));
            ASSERT_TRUE(PlayOutTurn());
            ASSERT_EQ(Board.At(1, 1).state, Removed);
        } else if (c.before == Before::NoGame) {
            Play.inProgress = false;
        }
        const Snapshot before = Take();

        EXPECT_EQ(PickCard(c.cell), c.turns);
        if (c.turns) {
            EXPECT_EQ(Board.At(1, 1).state, FaceUp);
            EXPECT_EQ(Play.phase, TurnPhase::OneCardUp);
            EXPECT_EQ(Play.firstPick.column, 1);
            EXPECT_EQ(Play.firstPick.row, 1);
        } else {
            EXPECT_TRUE(Take() == before);
        }
    }
}

struct ThirdClickCase {
    const char* when;
    CellPos first, second;
    int frames;  // played between the second click and the third
    TurnPhase phase;
};

// A third click is dropped, not kept: once the two cards have gone their way, the card
// clicked third is still face down and the next turn starts with nothing up.
TEST_F(Turns, AThirdClickIsDropped) {
    const ThirdClickCase cases[] = {
        {"two cards just turned", {0, 0}, {0, 2}, 0, TurnPhase::TwoCardsUp},
        {"a wrong pair on show", {0, 0}, {0, 2}, 40, TurnPhase::WrongPairShown},
        {"a wrong pair's last frame", {0, 0}, {0, 2}, 81, TurnPhase::WrongPairShown},
        {"a pair just found", {0, 0}, {0, 1}, 1, TurnPhase::PairFading},
        {"a pair fading", {0, 0}, {0, 1}, 10, TurnPhase::PairFading},
    };
    const CellPos third{5, 3};
    for (const ThirdClickCase& c : cases) {
        SCOPED_TRACE(c.when);
        ResetBoard();
        DealScripted(now);
        ASSERT_TRUE(Click(c.first));
        ASSERT_TRUE(Click(c.second));
        for (int i = 0; i < c.frames; ++i)
            NextFrame();

        ASSERT_EQ(Play.phase, c.phase);
        const Snapshot before = Take();
        EXPECT_FALSE(Click(third));
        EXPECT_TRUE(Take() == before);

        ASSERT_TRUE(PlayOutTurn());
        EXPECT_EQ(CardsUp(), 0);
        EXPECT_EQ(Board.At(third).state, FaceDown);
        EXPECT_TRUE(Click(third));
        EXPECT_EQ(Play.phase, TurnPhase::OneCardUp);
    }
}

TEST_F(Turns, AWrongPairShowsFor82Frames) {
    DealScripted(now);
    const CellPos a{0, 0}, b{0, 2};
    ASSERT_TRUE(Click(a));
    ASSERT_TRUE(Click(b));
    for (int frame = 1; frame <= 83; ++frame) {
        // Drawn up in frames 1 to 82, down from frame 83 on; compared in frame 1's update,
        // a wrong pair on show from then until frame 82's.
        EXPECT_EQ(BothUp(a, b), frame <= 82) << "frame " << frame;
        const TurnPhase phase = frame == 1    ? TurnPhase::TwoCardsUp
                                : frame <= 82 ? TurnPhase::WrongPairShown
                                              : TurnPhase::NoCardUp;
        EXPECT_EQ(Play.phase, phase) << "frame " << frame;
        EXPECT_EQ(NextFrame().event, TurnEvent::None) << "frame " << frame;
    }
    EXPECT_EQ(Board.At(a).state, FaceDown);
    EXPECT_EQ(Board.At(b).state, FaceDown);
    EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
    EXPECT_EQ(Play.mismatchCounter, 0);

    // The count starts again for the next wrong pair, even with the same cards.
    EXPECT_EQ(FramesShown(a, b), 82);
    EXPECT_EQ(FramesShown({3, 1}, {7, 4}), 82);
}

struct PairCase {
    const char* what;
    CellPos first, second;
};

TEST_F(Turns, APairIsFoundOnceFadesFor32FramesAndLeaves) {
    const PairCase cases[] = {
        {"picked in board order", {0, 0}, {0, 1}},
        {"picked against board order", {9, 5}, {9, 4}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBoard();
        DealScripted(now);
        ASSERT_TRUE(Click(c.first));
        ASSERT_TRUE(Click(c.second));

        // The first update sees the pair: the sound starts, the cards turn Matched. They
        // were still drawn face up in that frame, so nothing has faded yet.
        const Frame found = NextFrame();
        EXPECT_EQ(found.event, TurnEvent::PairFound);
        EXPECT_TRUE(found.levels.empty());
        EXPECT_EQ(Board.At(c.first).state, Matched);
        EXPECT_EQ(Board.At(c.second).state, Matched);

        std::vector<Frame> fade;
        for (int i = 0; i < 40 && Play.phase == TurnPhase::PairFading; ++i)
            fade.push_back(NextFrame());
        ASSERT_EQ(fade.size(), 32u);
        // Two cards drawn 4 steps apart, 8 steps lower every frame: 255/251 ... 7/3.
        EXPECT_EQ(fade.front().levels, (std::vector<int>{255, 251}));
        EXPECT_EQ(fade.back().levels, (std::vector<int>{7, 3}));
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(fade[i].levels, (std::vector<int>{255 - 8 * i, 251 - 8 * i}))
                << "fade frame " << i + 1;
            // The sound is started once, not again in every frame of the fade.
            EXPECT_EQ(fade[i].event, i < 31 ? TurnEvent::None : TurnEvent::PairRemoved)
                << "fade frame " << i + 1;
        }

        EXPECT_EQ(Board.At(c.first).state, Removed);
        EXPECT_EQ(Board.At(c.second).state, Removed);
        EXPECT_EQ(Play.cardsLeft, kCardCount - 2);
        EXPECT_EQ(Play.fadeLevel, 255);
        EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
        EXPECT_TRUE(Play.inProgress);
    }
}

// The in-game menu holds the turn but not the fade: a found pair fades out completely under
// it and stays at level 0 until the first update of play after Resume takes it off; a
// wrong pair waits face up and shows for the rest of its 82 frames after Resume.
TEST_F(Turns, TheMenuHoldsTheTurnButNotTheFade) {
    DealScripted(now);
    ASSERT_TRUE(Click({0, 0}));
    ASSERT_TRUE(Click({0, 1}));
    ASSERT_EQ(NextFrame().event, TurnEvent::PairFound);
    ASSERT_EQ(NextFrame().levels, (std::vector<int>{255, 251}));
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(MenuFrame().levels, (std::vector<int>{255 - 8 * i, 251 - 8 * i})) << i;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(MenuFrame().levels, (std::vector<int>{0, 0})) << i;
    EXPECT_EQ(Play.phase, TurnPhase::PairFading);
    EXPECT_EQ(Board.At(0, 0).state, Matched);
    EXPECT_EQ(Play.cardsLeft, kCardCount);
    const Frame resumed = NextFrame();
    EXPECT_EQ(resumed.levels, (std::vector<int>{0, 0}));
    EXPECT_EQ(resumed.event, TurnEvent::PairRemoved);
    EXPECT_EQ(Board.At(0, 0).state, Removed);

    const CellPos a{0, 2}, b{1, 0};
    ASSERT_TRUE(Click(a));
    ASSERT_TRUE(Click(b));
    for (int i = 0; i < 30; ++i)
        NextFrame();
    for (int i = 0; i < 200; ++i)
        MenuFrame();
    EXPECT_EQ(Play.phase, TurnPhase::WrongPairShown);
    int shown = 0;
    while (BothUp(a, b) && shown < 100) {
        NextFrame();
        ++shown;
    }
    EXPECT_EQ(shown, 82 - 30);
}

// A scripted game: a wrong pair now and then, one ten-second visit to the in-game menu,
// and every pair found in board order. Only the last pair ends the game, in the very
// update that takes it off the board. The player switches away while the last pair fades;
// a window in the background keeps playing frames, but that time is not play.
TEST_F(Turns, AWholeGameEndsWithTheLastPair) {
    const int64_t start = now;
    DealScripted(start);
    const CellPos lastCard{9, 5};
    int64_t menuTime = 0;
    int64_t awayFrom = 0;
    for (int pair = 0; pair < kCardCount / 2; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        const CellPos a{pair / 3, pair % 3 * 2};
        const CellPos b{a.column, a.row + 1};
        if (pair % 4 == 2) {
            ASSERT_TRUE(Click(a));
            ASSERT_TRUE(Click(lastCard));
            ASSERT_TRUE(PlayOutTurn());
        }
        if (pair == 12) {
            MarkPause(now, PauseMenu);
            now += 10000;
            menuTime += 10000;
            ResumeClock(now, PauseMenu);
        }
        ASSERT_TRUE(Click(a));
        ASSERT_TRUE(Click(b));
        ASSERT_EQ(NextFrame().event, TurnEvent::PairFound);
        if (pair == kCardCount / 2 - 1) {
            awayFrom = now;
            MarkPause(now, PauseWindow);
        }
        TurnEvent end = TurnEvent::None;
        for (int frame = 0; frame < 100 && end == TurnEvent::None; ++frame)
            end = NextFrame().event;

        EXPECT_EQ(Board.At(a).state, Removed);
        EXPECT_EQ(Board.At(b).state, Removed);
        EXPECT_EQ(Play.cardsLeft, kCardCount - 2 * (pair + 1));
        if (pair < kCardCount / 2 - 1) {
            EXPECT_EQ(end, TurnEvent::PairRemoved);
            EXPECT_TRUE(Play.inProgress);
            EXPECT_EQ(Play.clock.elapsed, 0);
        } else {
            EXPECT_EQ(end, TurnEvent::GameOver);
            EXPECT_FALSE(Play.inProgress);
            EXPECT_EQ(Play.clock.elapsed, awayFrom - start - menuTime);
        }
    }
    // Nothing happens once the game is over.
    EXPECT_EQ(ResolveTurn(now), TurnEvent::None);
    EXPECT_FALSE(PickCard({0, 0}));
}

struct RestartCase {
    const char* during;
    CellPos first, second;
    int frames;  // played before the restart
};

// A new deal in the middle of a turn must not carry the turn over: a half-counted wrong
// pair would show too briefly, a half-done fade would end the next pair early.
TEST_F(Turns, ARestartMidTurnGivesACleanBoard) {
    const RestartCase cases[] = {
        {"a wrong pair on show", {0, 0}, {0, 2}, 40},
        {"a pair just found", {0, 0}, {0, 1}, 1},
        {"a pair fading", {0, 0}, {0, 1}, 10},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.during);
        ResetBoard();
        DealScripted(now);
        ASSERT_TRUE(Click(c.first));
        ASSERT_TRUE(Click(c.second));
        for (int i = 0; i < c.frames; ++i)
            NextFrame();

        DealScripted(now);
        for (const CardCell& cell : Board.cells)
            EXPECT_EQ(cell.state, FaceDown);
        EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
        EXPECT_EQ(Play.mismatchCounter, 0);
        EXPECT_EQ(Play.fadeLevel, 255);
        EXPECT_EQ(Play.cardsLeft, kCardCount);
        EXPECT_TRUE(Play.inProgress);

        EXPECT_EQ(FramesShown({0, 0}, {0, 2}), 82);
        ASSERT_TRUE(Click({0, 0}));
        ASSERT_TRUE(Click({0, 1}));
        EXPECT_EQ(NextFrame().event, TurnEvent::PairFound);
        EXPECT_EQ(NextFrame().levels, (std::vector<int>{255, 251}));
    }
}

}  // namespace
