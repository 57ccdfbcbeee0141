// The title intro: the game logo holds still for 100 frames at half the screen's width,
// then shrinks to a quarter in 25 steps while it rises and the main menu rises beneath it.
#include <cmath>

#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "panels/main_menu.h"
#include "platform/sprite.h"
#include "shell/screens.h"

namespace {

constexpr int kIntroStillFrames = 100;
constexpr int kFinalLogoPercent = 25;

// One step: the logo shrinks by one per cent of the screen width and rises, and the main
// menu rises beneath it.
void IntroStep() {
    const int sw = Display.ScreenWidth;
    Layout.LogoZoomPercent -= 1;
    Layout.LogoY -= Layout.LogoRiseStep;
    platform::ZoomSprite(kSpriteGameLogo, -1, -1);
    const int naturalWidth = platform::SpriteWidth(kSpriteGameLogo);
    const int naturalHeight = platform::SpriteHeight(kSpriteGameLogo);
    if (naturalWidth > 0) {
        const int width = (sw / 100) * Layout.LogoZoomPercent;
        const double height = static_cast<double>(naturalHeight) / naturalWidth *
                              (sw / 100.0 * Layout.LogoZoomPercent);
        platform::ZoomSprite(kSpriteGameLogo, width, static_cast<int>(std::nearbyint(height)));
    }
    Layout.LogoX = sw / 2 - platform::SpriteWidth(kSpriteGameLogo) / 2;
    Panel& menu = MainMenuPanel;
    menu.state.y -= menu.state.step;
    for (int k = 1; k <= kMainMenuButtons; ++k)
        menu.slots[k].y -= menu.state.step;
}

void DrawMainMenuPanel() {
    DrawPanel(MainMenuPanel, kSpriteMainMenu);
}

Action UpdateTitleIntro() {
    Shell.IntroCounter += 1;
    if (Shell.IntroCounter <= kIntroStillFrames) return Action::None;
    if (Layout.LogoZoomPercent == kFinalLogoPercent) return Action::IntroEnded;
    IntroStep();
    return Action::None;
}

}  // namespace

const ScreenRow kTitleIntroScreen = {
    .draw = DrawMainMenuPanel,
    .update = UpdateTitleIntro,
    .underlay = Underlay::MenuBackdrop,
    .musicKeys = true,
};
