// The main menu screen: hover and clicks at rest, Escape quits at once.
#include "assets/sprite_numbers.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "shell/text_panel_screen.h"

namespace {

// Even while the menu slides.
Action Escape() {
    return Action::Quit;
}

// While the menu rests, help and credits are made a step a frame, so that either slides in
// at once when chosen.
Action Update() {
    if (MainMenuPanel.state.slide == 0) MakeReadingPanelsAhead();
    return text_panel::Update<MainMenuPanel, MainMenuSlideOutEnded>();
}

}  // namespace

const ScreenRow kMainMenuScreen = {
    .draw = text_panel::Draw<MainMenuPanel, kSpriteMainMenu>,
    .update = Update,
    .hover = text_panel::Hover<MainMenuPanel>,
    .click = text_panel::Click<MainMenuPanel>,
    .escape = Escape,
    .navigate = text_panel::Navigate<MainMenuPanel>,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .musicKeys = true,
};
