// The main menu screen: hover and clicks at rest, Escape quits at once.
#include "assets/sprite_numbers.h"
#include "panels/main_menu.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(MainMenuPanel, kSpriteMainMenu);
}

Action Update() {
    return StepSlide(MainMenuPanel) ? MainMenuSlideOutEnded() : Action::None;
}

void Hover(int mx, int my) {
    UpdateHover(MainMenuPanel, mx, my);
}

Action Click(int, int) {
    ClickMainMenu();
    return Action::None;
}

Action Navigate(Nav nav) {
    if (nav == Nav::Confirm) {
        ClickMainMenu();
    } else {
        StepHover(MainMenuPanel, nav);
    }
    return Action::None;
}

// Even while the menu slides.
Action Escape() {
    return Action::Quit;
}

}  // namespace

const ScreenRow kMainMenuScreen = {
    .draw = Draw,
    .update = Update,
    .hover = Hover,
    .click = Click,
    .escape = Escape,
    .navigate = Navigate,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .musicKeys = true,
};
