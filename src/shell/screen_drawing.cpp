// Drawing the current screen: what lies under it, then its own layers.
#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "game/board_drawing.h"
#include "game/board_focus.h"
#include "platform/sprite.h"
#include "settings/game_settings.h"
#include "shell/screens.h"

void DrawScreenState() {
    const ScreenRow& row = CurrentScreen();
    // A frame of the board with nothing over it (no pointer, no focus ring) can be built on
    // by the next one.
    static bool lastWasBareBoard = false;
    const bool bareBoard = Shell.ScreenState == Screen::Playing &&
                           Settings.GameScreen != Fullscreen && !BoardFocus.shown;
    const bool onLastFrame = bareBoard && lastWasBareBoard;
    lastWasBareBoard = bareBoard;
    switch (row.underlay) {
        case Underlay::None:
            break;
        case Underlay::MenuBackdrop:
            platform::DisplaySprite(kSpriteTitle, 0, 0);
            platform::DisplayTransparentSprite(kSpriteGameLogo, Layout.LogoX, Layout.LogoY);
            break;
        case Underlay::Board:
            DrawBoard(onLastFrame);
            break;
        case Underlay::DimmedBoard:
            DrawBoard();
            platform::DisplayTransparentSprite(kSpriteDimOverlay, 0, 0);
            break;
    }
    if (row.draw) row.draw();
}
