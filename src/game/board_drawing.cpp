// Board drawing. The background and every card that is not fading are composed into one
// canvas, and a card's place composed again when it changes (a pick, a pair turning back
// or leaving); each frame then shows that canvas with one copy and draws only the fading
// pair over it. Cards never
// overlap (each shadow stays within the 10-pixel gap), so the picture is the very one
// drawing all 121 sprites in board order would give.
#include "game/board_drawing.h"

#include <array>

#include "assets/asset_loading.h"
#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "game/board.h"
#include "game/turns.h"
#include "platform/screen.h"
#include "platform/sprite.h"

namespace {

constexpr int kShadowOffset = 3;
constexpr int kShadowIntensity = 128;

// What the canvas shows of one card: fading and removed cards are both left out.
struct ComposedCard {
    int32_t face = 0;
    int32_t left = 0;
    int32_t top = 0;
    CardState state = Removed;
    bool operator==(const ComposedCard&) const = default;
};

struct ComposedBoard {
    bool valid = false;
    int generation = 0;
    std::array<ComposedCard, kCardCount> cards{};
};
ComposedBoard composed;

// Cell n of the board, in board order.
CellPos CellOf(int n) {
    return {n / kBoardRows, n % kBoardRows};
}

CardRect RectOf(int n) {
    return CardRectOf(CurrentBoardPlacement(), CellOf(n));
}

ComposedCard Composed(int n) {
    const CardCell& cell = Board.cells[n];
    const CardRect rect = RectOf(n);
    return {cell.face, rect.left, rect.top, cell.state == Matched ? Removed : cell.state};
}

SpriteId FaceSprite(const CardCell& cell) {
    return FaceTable[cell.face];
}

void DrawCard(const CardRect& rect, SpriteId picture, int shadowIntensity, int intensity) {
    platform::DisplayTransparentSprite(kSpriteCardShadow, rect.left + kShadowOffset,
                                       rect.top + kShadowOffset, shadowIntensity);
    platform::DisplayTransparentSprite(picture, rect.left, rect.top, intensity);
}

// A card at rest: its back, or its face while it is up.
void DrawRestingCard(const CardCell& cell, const CardRect& rect) {
    if (cell.state == FaceDown) DrawCard(rect, kSpriteCardBack, kShadowIntensity, 255);
    if (cell.state == FaceUp) DrawCard(rect, FaceSprite(cell), kShadowIntensity, 255);
}

// The background and the cards at rest, in board order.
void DrawRestingBoard() {
    platform::DisplaySprite(kSpriteBoardBackground, 0, 0);
    for (int i = 0; i < kCardCount; ++i)
        DrawRestingCard(Board.cells[i], RectOf(i));
}

// The found pair fades face and shadow together, the shadow at half the card's intensity.
void DrawFadingCard(const CardCell& cell, const CardRect& rect, int nth) {
    const int level = FadeLevelOf(nth);
    DrawCard(rect, FaceSprite(cell), level / 2, level);
}

bool CanvasStillValid() {
    return composed.valid && composed.generation == platform::CanvasGeneration() &&
           platform::SpriteExists(kSpriteBoardCanvas);
}

bool ComposeWholeCanvas() {
    if (!platform::SpriteExists(kSpriteBoardCanvas)) {
        // A background still being made is finished first, so that the decoded picture it
        // is made from is gone before a screen-size canvas joins it.
        platform::PrepareSprite(kSpriteBoardBackground);
        if (platform::CreateCanvas(kSpriteBoardCanvas, Display.ScreenWidth, Display.ScreenHeight) ==
            platform::kNoSprite)
            return false;
    }
    if (!platform::BeginCanvas(kSpriteBoardCanvas)) return false;
    DrawRestingBoard();
    platform::EndCanvas();
    composed.valid = true;
    composed.generation = platform::CanvasGeneration();
    for (int i = 0; i < kCardCount; ++i)
        composed.cards[i] = Composed(i);
    return true;
}

// Only what changed is composed again: a card's place with its shadow band belongs to it
// alone, so the background and that one card redrawn there give the whole board's pixels.
bool RecomposeChangedCards() {
    for (int i = 0; i < kCardCount; ++i) {
        const ComposedCard now = Composed(i);
        ComposedCard& was = composed.cards[i];
        if (now == was) continue;
        if (now.left != was.left || now.top != was.top) return ComposeWholeCanvas();
        const CardRect rect = RectOf(i);
        const int side = rect.right - rect.left + kShadowOffset;
        if (!platform::BeginCanvasArea(kSpriteBoardCanvas, rect.left, rect.top, side, side))
            return false;
        platform::DisplaySprite(kSpriteBoardBackground, 0, 0);
        DrawRestingCard(Board.cells[i], rect);
        platform::EndCanvas();
        was = now;
    }
    return true;
}

bool CanvasShowsBoard() {
    return CanvasStillValid() ? RecomposeChangedCards() : ComposeWholeCanvas();
}

}  // namespace

BoardPlacement CurrentBoardPlacement() {
    return {Layout.TileSize, Layout.OffsetX, Layout.OffsetY};
}

void ForgetComposedBoard() {
    composed = ComposedBoard{};
}

void LetGoOfComposedBoard() {
    platform::FreeSprite(kSpriteBoardCanvas);
    composed = ComposedBoard{};
}

void DrawBoard() {
    if (CanvasShowsBoard()) {
        platform::DisplaySprite(kSpriteBoardCanvas, 0, 0);
    } else {
        DrawRestingBoard();  // a screen without canvases draws every sprite
    }
    // The fading pair over the board, the second card 4 steps below the first.
    int nth = 0;
    for (int i = 0; i < kCardCount; ++i)
        if (Board.cells[i].state == Matched) DrawFadingCard(Board.cells[i], RectOf(i), nth++);
}
