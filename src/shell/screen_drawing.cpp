// Drawing the current screen: what lies under it, then its own layers.

#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "game/board_drawing.h"
#include "platform/sprite.h"
#include "shell/screens.h"

namespace {

// The title, the game logo over it. While the intro's logo shrinks and the main menu rises,
// the compositor finds that only where the two were and are now changed.
void DrawMenuBackdrop() {
    platform::DisplaySprite(kSpriteTitle, 0, 0);
    platform::DisplayTransparentSprite(kSpriteGameLogo, Layout.LogoX, Layout.LogoY);
}

}  // namespace

void DrawScreenState() {
    const ScreenRow& row = CurrentScreen();
    switch (row.underlay) {
        case Underlay::None:
            break;
        case Underlay::MenuBackdrop:
            DrawMenuBackdrop();
            break;
        case Underlay::Board:
            DrawBoard();
            break;
        case Underlay::DimmedBoard:
            DrawBoard();
            platform::DisplayTransparentSprite(kSpriteDimOverlay, 0, 0);
            break;
    }
    if (row.draw) row.draw();
}
