// The in-game menu over the dimmed board: resume, restart or quit; Escape resumes.
#include "assets/sprite_numbers.h"
#include "panels/game_menu.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(GameMenuPanel, kSpriteGameMenu);
}

Action Update() {
    return StepSlide(GameMenuPanel) ? GameMenuSlideOutEnded() : Action::None;
}

void Hover(int mx, int my) {
    UpdateHover(GameMenuPanel, mx, my);
}

Action Click(int, int) {
    ClickTextPanel(GameMenuPanel);
    return Action::None;
}

Action Navigate(Nav nav) {
    if (nav == Nav::Confirm) {
        ClickTextPanel(GameMenuPanel);
    } else {
        StepHover(GameMenuPanel, nav);
    }
    return Action::None;
}

Action Escape() {
    EscapeGameMenu();
    return Action::None;
}

}  // namespace

const ScreenRow kGameMenuScreen = {
    .draw = Draw,
    .update = Update,
    .hover = Hover,
    .click = Click,
    .escape = Escape,
    .navigate = Navigate,
    .underlay = Underlay::DimmedBoard,
    .pointer = true,
    .musicKeys = true,
    .pausesMusicWhenAway = true,
};
