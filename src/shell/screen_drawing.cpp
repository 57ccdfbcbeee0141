// Drawing the current screen: what lies under it, then its own layers.
#include <algorithm>

#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "game/board_drawing.h"
#include "game/board_focus.h"
#include "panels/main_menu.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "settings/game_settings.h"
#include "shell/screens.h"

namespace {

ScreenArea Union(const ScreenArea& a, const ScreenArea& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// The title, the game logo over it. While the intro's logo shrinks and the main menu rises,
// only where the two were and are now changes: where the screen keeps the last frame, the
// title is put back there alone, and the logo and menu drawn over it as always.
void DrawMenuBackdrop() {
    static bool lastWasIntro = false;
    static ScreenArea lastLogo, lastMenu;
    // Full screen draws its own pointer, which is not followed here.
    const bool intro = Shell.ScreenState == Screen::TitleIntro && Settings.GameScreen != Fullscreen;
    const ScreenArea logo{Layout.LogoX, Layout.LogoY, platform::SpriteWidth(kSpriteGameLogo),
                          platform::SpriteHeight(kSpriteGameLogo)};
    const ScreenArea menu = PanelArea(MainMenuPanel, kSpriteMainMenu);
    auto same = [](const ScreenArea& a, const ScreenArea& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    // A frame where nothing moved is drawn whole, so that it is found to repeat the last.
    const bool moved = !same(logo, lastLogo) || !same(menu, lastMenu);
    if (intro && lastWasIntro && moved && platform::ContinueLastFrame()) {
        for (const ScreenArea& area : {Union(lastLogo, logo), Union(lastMenu, menu)})
            platform::DisplaySpriteArea(kSpriteTitle, area.x, area.y, area.width, area.height);
    } else {
        platform::DisplaySprite(kSpriteTitle, 0, 0);
    }
    platform::DisplayTransparentSprite(kSpriteGameLogo, Layout.LogoX, Layout.LogoY);
    lastWasIntro = intro;
    lastLogo = logo;
    lastMenu = menu;
}

}  // namespace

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
            DrawMenuBackdrop();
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
