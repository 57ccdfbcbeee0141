// The result panel over the dimmed, empty board: New game or Menu; Escape goes straight
// to the main menu, whatever the panel is doing.
#include "assets/sprite_numbers.h"
#include "game/result_panel.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(ResultPanel, kSpriteResult);
}

Action Update() {
    return StepSlide(ResultPanel) ? ResultSlideOutEnded() : Action::None;
}

void Hover(int mx, int my) {
    UpdateHover(ResultPanel, mx, my);
}

Action Click(int, int) {
    ClickTextPanel(ResultPanel);
    return Action::None;
}

Action Navigate(Nav nav) {
    if (nav == Nav::Confirm) {
        ClickTextPanel(ResultPanel);
    } else {
        StepHover(ResultPanel, nav);
    }
    return Action::None;
}

Action Escape() {
    return Action::ResultToMenu;
}

}  // namespace

const ScreenRow kFinishedScreen = {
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
