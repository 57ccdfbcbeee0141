// Per-state drawing, updates, clicks and Escape.
#include "shell/screen_states.h"

#include <cmath>

#include "assets/sprite_numbers.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "panels/main_menu.h"
#include "platform/sprite.h"
#include "shell/global_state.h"

namespace {

constexpr int kStudioLogoFrames = 100;  // the logo shows until the counter passes this
constexpr int kIntroStillFrames = 100;
constexpr int kFinalLogoPercent = 25;

void DrawMenuBackdrop() {
    platform::DisplaySprite(kSpriteTitle, 0, 0);
    platform::DisplayTransparentSprite(kSpriteGameLogo, Layout.LogoX, Layout.LogoY);
}

// One step of the title intro: the logo shrinks by one per cent of the screen width and
// rises, and the main menu rises beneath it.
void IntroStep() {
    const int sw = Display.ScreenWidth;
    Shell.LogoZoomPercent -= 1;
    Layout.LogoY -= Layout.LogoRiseStep;
    platform::ZoomSprite(kSpriteGameLogo, -1, -1);
    const int naturalWidth = platform::SpriteWidth(kSpriteGameLogo);
    const int naturalHeight = platform::SpriteHeight(kSpriteGameLogo);
    if (naturalWidth > 0) {
        const int width = (sw / 100) * Shell.LogoZoomPercent;
        const double height = static_cast<double>(naturalHeight) / naturalWidth *
                              (sw / 100.0 * Shell.LogoZoomPercent);
        platform::ZoomSprite(kSpriteGameLogo, width, static_cast<int>(std::nearbyint(height)));
    }
    Layout.LogoX = sw / 2 - platform::SpriteWidth(kSpriteGameLogo) / 2;
    Panel& menu = MainMenuPanel;
    menu.state.y -= menu.state.step;
    for (int k = 1; k <= kMainMenuButtons; ++k)
        menu.slots[k].y -= menu.state.step;
}

void UpdateTitleIntro() {
    Shell.IntroCounter += 1;
    if (Shell.IntroCounter <= kIntroStillFrames) return;
    if (Shell.LogoZoomPercent == kFinalLogoPercent) {
        MakeMainMenuHitsAbsolute(MainMenuPanel.state.y);
        Shell.IntroCounter = 0;
        MainMenuPanel.state.slide = 0;
        Shell.ScreenState = Screen::MainMenu;
        return;
    }
    IntroStep();
}

}  // namespace

void DrawScreenState() {
    switch (Shell.ScreenState) {
        case Screen::StudioLogo:
            platform::DisplaySprite(kSpriteStudioLogo, 0, 0);
            break;
        case Screen::TitleIntro:
        case Screen::MainMenu:
            DrawMenuBackdrop();
            DrawPanel(MainMenuPanel, kSpriteMainMenu);
            break;
        default:
            break;
    }
}

void UpdateScreenState() {
    if (Shell.ScreenState == Screen::StudioLogo) {
        Shell.IntroCounter += 1;
        if (Shell.IntroCounter > kStudioLogoFrames) {
            Shell.ScreenState = Screen::TitleIntro;
            platform::FreeSprite(kSpriteStudioLogo);
            Shell.IntroCounter = 0;
        }
    }
    if (Shell.ScreenState == Screen::TitleIntro) UpdateTitleIntro();
    if (Shell.ScreenState == Screen::MainMenu) {
        if (StepSlide(MainMenuPanel)) MainMenuSlideOutEnded();
    }
}

void UpdateStateHover(int mx, int my) {
    if (Shell.ScreenState == Screen::MainMenu) UpdateHover(MainMenuPanel, mx, my);
}

void DispatchClick(int /*mx*/, int /*my*/) {
    if (Shell.ScreenState == Screen::MainMenu) ClickMainMenu();
}

void HandleEscape() {
    if (Shell.ScreenState == Screen::MainMenu) Shell.QuitRequested = 1;
}

// The board, settings, help, credits and the quit confirmation are not in the game yet:
// until they are, each of these brings the main menu back.
void StartNewGame() {
    OpenMainMenu();
}
void OpenSettingsPanel() {
    OpenMainMenu();
}
void OpenHelpPanel() {
    OpenMainMenu();
}
void OpenCreditsPanel() {
    OpenMainMenu();
}
void OpenQuitConfirm() {
    OpenMainMenu();
}
