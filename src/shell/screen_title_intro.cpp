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
constexpr int kStartLogoPercent = 50;
constexpr int kFinalLogoPercent = 25;

struct LogoSize {
    int width, height;
};
// The logo's size at a per cent of the screen width; 0 x 0 without a logo.
LogoSize LogoSizeAt(int percent) {
    const int sw = Display.ScreenWidth;
    const int naturalWidth = platform::SpriteNaturalWidth(kSpriteGameLogo);
    const int naturalHeight = platform::SpriteNaturalHeight(kSpriteGameLogo);
    if (naturalWidth <= 0) return {0, 0};
    const double height =
        static_cast<double>(naturalHeight) / naturalWidth * (sw / 100.0 * percent);
    return {(sw / 100) * percent, static_cast<int>(std::nearbyint(height))};
}

// One step: the logo shrinks by one per cent of the screen width and rises, and the main
// menu rises beneath it.
void IntroStep() {
    const int sw = Display.ScreenWidth;
    Layout.LogoZoomPercent -= 1;
    Layout.LogoY -= Layout.LogoRiseStep;
    platform::ZoomSprite(kSpriteGameLogo, -1, -1);
    const LogoSize size = LogoSizeAt(Layout.LogoZoomPercent);
    if (size.width > 0) platform::ZoomSprite(kSpriteGameLogo, size.width, size.height);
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
    if (Shell.IntroCounter <= kIntroStillFrames) {
        // Sizes the studio logo's frames made already are found made.
        PrepareIntroLogoSize(Shell.IntroCounter - kIntroSizesAfter);
        return Action::None;
    }
    if (Layout.LogoZoomPercent == kFinalLogoPercent) return Action::IntroEnded;
    IntroStep();
    return Action::None;
}

}  // namespace

void PrepareIntroLogoSize(int step) {
    if (step < 1 || step > kStartLogoPercent - kFinalLogoPercent) return;
    const LogoSize size = LogoSizeAt(kStartLogoPercent - step);
    if (size.width > 0) platform::PrepareSpriteSize(kSpriteGameLogo, size.width, size.height);
}

const ScreenRow kTitleIntroScreen = {
    .draw = DrawMainMenuPanel,
    .update = UpdateTitleIntro,
    .underlay = Underlay::MenuBackdrop,
    .musicKeys = true,
    .openings = {{Action::LogoShown,
                  [] {
                      platform::FreeSprite(kSpriteStudioLogo);
                      Shell.IntroCounter = 0;
                  }}},
};
