// The board's geometry on a 1280x720 screen (TileSize 110, OffsetX 45, OffsetY 5): the
// card rectangles, and which cell a pointer hits, borders and gaps hitting none.
#include "game/board_geometry.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

// Tile size 110 at offset (45, 5). The expected rectangles below put each card 120 pixels after
// the previous one, so the gap between cards is 10.
constexpr BoardPlacement k1280x720{110, 45, 5};

struct RectCase {
    CellPos cell;
    CardRect rect;
};

// Each left edge is 45 + 120 * column and each top edge is 5 + 120 * row, with the right and
// bottom edges 110 further on. For example, cell (9, 5) gives 1125, 605, 1235, 715.
TEST(BoardGeometry, CardRectanglesOnA1280x720Screen) {
    const RectCase cases[] = {
        {{0, 0}, {45, 5, 155, 115}},
        {{1, 0}, {165, 5, 275, 115}},
        {{0, 1}, {45, 125, 155, 235}},
        {{9, 5}, {1125, 605, 1235, 715}},
    };
    for (const RectCase& c : cases) {
        const CardRect r = CardRectOf(k1280x720, c.cell);
        SCOPED_TRACE(testing::Message() << c.cell.column << "," << c.cell.row);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
}

struct HitCase {
    const char* what;
    int x, y;
    std::optional<CellPos> cell;
};

// Card (1, 1) spans x 165..275 and y 125..235; its edges and the gaps around it hit nothing.
TEST(BoardGeometry, APointerHitsTheCardStrictlyInsideIt) {
    // The borders themselves miss, so x 165 and 275 give nothing while 166 and 274 hit. Column 2
    // starts at 285, so x 276..284 is the gap between the columns.
    const HitCase cases[] = {
        {"middle of a card", 220, 180, CellPos{1, 1}},
        {"just inside the left border", 166, 180, CellPos{1, 1}},
        {"just inside the right border", 274, 180, CellPos{1, 1}},
        {"just inside the top border", 220, 126, CellPos{1, 1}},
        {"just inside the bottom border", 220, 234, CellPos{1, 1}},
        {"left border", 165, 180, std::nullopt},
        {"right border", 275, 180, std::nullopt},
        {"top border", 220, 125, std::nullopt},
        {"bottom border", 220, 235, std::nullopt},
        {"gap between columns 1 and 2", 280, 180, std::nullopt},
        {"gap between rows 1 and 2", 220, 240, std::nullopt},
        {"last pixel of the gap before column 2", 284, 180, std::nullopt},
        {"first card's corner", 45, 5, std::nullopt},
        {"just inside the first card", 46, 6, CellPos{0, 0}},
        {"just inside the last card", 1234, 714, CellPos{9, 5}},
        {"last card's right border", 1235, 700, std::nullopt},
        {"left of the board", 20, 180, std::nullopt},
        {"above the board", 220, 2, std::nullopt},
        {"right of the board", 1260, 180, std::nullopt},
        {"below the board", 220, 718, std::nullopt},
        {"where an eleventh column would be", 1250, 180, std::nullopt},
        {"where a seventh row would be", 220, 800, std::nullopt},
        {"far up and left", -500, -500, std::nullopt},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as (-1, -1) and is compared only when CellUnder reports a hit.
        CellPos hit{-1, -1};
        const bool found = CellUnder(k1280x720, c.x, c.y, hit);
        // ASSERT ends the test at the first mismatch, so a hit that should not exist never reaches
        // the field comparisons.
        ASSERT_EQ(found, c.cell.has_value());
        if (found) {
            EXPECT_EQ(hit.column, c.cell->column);
            EXPECT_EQ(hit.row, c.cell->row);
        }
    }
}

// Along lines through a row of cards and a gap between rows, and through a column of cards
// and a gap between columns, every pixel finds the card whose rectangle holds it strictly,
// and no other; on two screens.
TEST(BoardGeometry, EveryPixelOnALineAgreesWithTheRectangles) {
    // Brute force: tries all rectangles with strict comparisons and takes the one holding the
    // point, then compares that with CellUnder. It returns a bool so that the caller's ASSERT
    // stops at the first wrong pixel.
    auto check = [](const BoardPlacement& placement, int x, int y) {
        std::optional<CellPos> inside;
        for (int c = 0; c < kBoardColumns; ++c)
            for (int r = 0; r < kBoardRows; ++r) {
                const CardRect rect = CardRectOf(placement, {c, r});
                if (rect.left < x && x < rect.right && rect.top < y && y < rect.bottom)
                    inside = CellPos{c, r};
            }
        CellPos hit{-1, -1};
        const bool found = CellUnder(placement, x, y, hit);
        EXPECT_EQ(found, inside.has_value()) << x << "," << y;
        return found == inside.has_value() && (!found || hit == *inside);
    };
    // The second placement has a different tile size and offsets, so the test does not depend on a
    // single size.
    for (const BoardPlacement& p : {k1280x720, BoardPlacement{86, 37, 13}}) {
        const int pitch = p.tileSize + kCellGap;
        // For 1280x720, the row line is 5 + 120 + 55 = 180, through the middle of row 1. The gap
        // line is 5 + 120 + 110 + 4 = 239, four pixels into the gap below row 1.
        const int acrossCards = p.offsetY + pitch + p.tileSize / 2;
        const int acrossGap = p.offsetY + pitch + p.tileSize + 4;
        const int downCards = p.offsetX + pitch + p.tileSize / 2;
        const int downGap = p.offsetX + pitch + p.tileSize + 4;
        // The lines run a little past the screen on every side, so points off the board, including
        // negative coordinates, are checked too.
        for (int x = -2; x < 1290; ++x)
            for (int y : {acrossCards, acrossGap})
                ASSERT_TRUE(check(p, x, y)) << x << "," << y;
        for (int y = -2; y < 730; ++y)
            for (int x : {downCards, downGap})
                ASSERT_TRUE(check(p, x, y)) << x << "," << y;
    }
}

}  // namespace
