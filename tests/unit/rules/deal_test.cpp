// The deal: a full board of face-down pairs, a fresh play state, and a shuffle that
// favours no cell for any face and keeps no two cells together.
#include "game/deal.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "scripted_board.h"

namespace {

using namespace rules_test;

std::array<int32_t, kCardCount> Faces() {
    std::array<int32_t, kCardCount> faces{};
    for (int n = 0; n < kCardCount; ++n)
        faces[n] = Board.cells[n].face;
    return faces;
}

class Dealing : public RulesTest {};

TEST_F(Dealing, EveryDealIsAFullBoardOfFaceDownPairs) {
    platform::testing::SeedShuffle(7);
    for (int deal = 0; deal < 20; ++deal) {
        SCOPED_TRACE(testing::Message() << "deal " << deal);
        // Leave some play behind, as a restart would find it.
        if (deal > 0) {
            Play.phase = TurnPhase::PairFading;
            Play.cardsLeft = 8;
            Play.fadeLevel = 99;
            Play.mismatchCounter = 33;
            Play.clock.elapsed = 4321;
            Board.cells[deal].state = Removed;
        }
        now += 5000;
        Deal(now);

        std::map<int32_t, int> count;
        for (const CardCell& cell : Board.cells) {
            ++count[cell.face];
            EXPECT_EQ(cell.state, FaceDown);
        }
        EXPECT_EQ(count.size(), static_cast<size_t>(kFaceCount));
        for (int face = 0; face < kFaceCount; ++face)
            EXPECT_EQ(count[face], 2) << "face " << face;
        // The deck is given out in board order: column by column.
        for (int c = 0; c < kBoardColumns; ++c)
            for (int r = 0; r < kBoardRows; ++r)
                EXPECT_EQ(Board.At(c, r).face, Deck[c * kBoardRows + r]);

        EXPECT_EQ(Play.cardsLeft, kCardCount);
        EXPECT_EQ(Play.phase, TurnPhase::NoCardUp);
        EXPECT_EQ(Play.fadeLevel, 255);
        EXPECT_EQ(Play.mismatchCounter, 0);
        EXPECT_TRUE(Play.inProgress);
        EXPECT_EQ(Play.clock.elapsed, 0);
        EXPECT_EQ(Play.clock.startMoment, now);
    }
}

TEST_F(Dealing, TwoDealsInARowDiffer) {
    platform::testing::SeedShuffle(11);
    Deal(now);
    for (int deal = 0; deal < 50; ++deal) {
        const auto before = Faces();
        Deal(now);
        EXPECT_NE(Faces(), before) << "deal " << deal;
    }
}

// Many seeded deals, two counts, each held against a chi-square bound far out in the tail
// (about six standard deviations), so the test is repeatable and never flaky:
//  - how often each face lands on each cell (1/30 of the deals each). Catches a shuffle
//    that favours places, such as one that leaves a card where it was;
//  - how often each two cells hold the same face (1/59 of the deals each). Catches what the
//    first count cannot see: a shuffle that moves the pairs about together.
TEST_F(Dealing, TheShuffleIsUniform) {
    platform::testing::SeedShuffle(2024);
    constexpr int kDeals = 3000;
    std::vector<int> facePerCell(kFaceCount * kCardCount, 0);
    std::vector<int> samePair(kCardCount * kCardCount, 0);
    for (int deal = 0; deal < kDeals; ++deal) {
        Deal(now);
        for (int n = 0; n < kCardCount; ++n) {
            const int face = Board.cells[n].face;
            ++facePerCell[face * kCardCount + n];
            for (int m = n + 1; m < kCardCount; ++m)
                samePair[n * kCardCount + m] += Board.cells[m].face == Board.cells[n].face;
        }
    }

    double faceChi = 0;
    const double faceExpected = kDeals / 30.0;
    for (int count : facePerCell)
        faceChi += (count - faceExpected) * (count - faceExpected) / faceExpected;
    // 29 x 59 = 1711 degrees of freedom.
    EXPECT_LT(faceChi, 2100) << "faces favour some cells";

    double pairChi = 0;
    const double pairExpected = kDeals / 59.0;
    for (int n = 0; n < kCardCount; ++n) {
        for (int m = n + 1; m < kCardCount; ++m) {
            const double d = samePair[n * kCardCount + m] - pairExpected;
            pairChi += d * d / pairExpected;
        }
    }
    // About 1770 cell pairs.
    EXPECT_LT(pairChi, 2100) << "some cells tend to hold the same face";
}

}  // namespace
