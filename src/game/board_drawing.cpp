// Board drawing. The background and every card that is not fading are composed into one
// canvas, and a card's place composed again when it changes (a pick, a pair turning back
// or leaving); each frame then shows that canvas with one copy and draws only the fading
// pair over it. Cards never
// overlap (each shadow stays within the 10-pixel gap), so the picture is the very one
// drawing all 121 sprites in board order would give.
#include "game/board_drawing.h"

#include <array>

#include "assets/sprite_numbers.h"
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

ComposedCard Composed(const CardCell& cell) {
    return {cell.face, cell.left, cell.top, cell.state == Matched ? Removed : cell.state};
}

void DrawCard(const CardCell& cell, SpriteId picture, int shadowIntensity, int intensity) {
    platform::DisplayTransparentSprite(kSpriteCardShadow, cell.left + kShadowOffset,
                                       cell.top + kShadowOffset, shadowIntensity);
    platform::DisplayTransparentSprite(picture, cell.left, cell.top, intensity);
}

// The background and the cards at rest, in board order.
void DrawRestingBoard() {
    platform::DisplaySprite(kSpriteBoardBackground, 0, 0);
    for (const CardCell& cell : Board.cells) {
        if (cell.state == FaceDown) DrawCard(cell, kSpriteCardBack, kShadowIntensity, 255);
        if (cell.state == FaceUp) DrawCard(cell, cell.face, kShadowIntensity, 255);
    }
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
        composed.cards[i] = Composed(Board.cells[i]);
    return true;
}

// Only what changed is composed again: a card's place with its shadow band belongs to it
// alone, so the background and that one card redrawn there give the whole board's pixels.
bool RecomposeChangedCards() {
    for (int i = 0; i < kCardCount; ++i) {
        const CardCell& cell = Board.cells[i];
        const ComposedCard now = Composed(cell);
        ComposedCard& was = composed.cards[i];
        if (now == was) continue;
        if (now.left != was.left || now.top != was.top) return ComposeWholeCanvas();
        const int side = cell.right - cell.left + kShadowOffset;
        if (!platform::BeginCanvasArea(kSpriteBoardCanvas, cell.left, cell.top, side, side))
            return false;
        platform::DisplaySprite(kSpriteBoardBackground, 0, 0);
        if (now.state == FaceDown) DrawCard(cell, kSpriteCardBack, kShadowIntensity, 255);
        if (now.state == FaceUp) DrawCard(cell, cell.face, kShadowIntensity, 255);
        platform::EndCanvas();
        was = now;
    }
    return true;
}

bool CanvasShowsBoard() {
    return CanvasStillValid() ? RecomposeChangedCards() : ComposeWholeCanvas();
}

}  // namespace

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
    // The found pair fades face and shadow together, the second card 4 steps below the
    // first; the fade goes on under the in-game menu too.
    for (const CardCell& cell : Board.cells) {
        if (cell.state != Matched) continue;
        const int level = TakeFadeLevel();
        DrawCard(cell, cell.face, level / 2, level);
    }
}
