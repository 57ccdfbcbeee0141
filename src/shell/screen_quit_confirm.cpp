// The main menu's quit confirmation: yes ends the game at once, no and Escape slide the
// panel out and the main menu back in.
#include "assets/sprite_numbers.h"
#include "panels/quit_panel.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(QuitPanel, kSpriteQuit);
    if (Shell.KeyboardSteers) DrawButtonFocus(QuitPanel);
}

Action Update() {
    return StepSlide(QuitPanel) ? Action::BackToMainMenu : Action::None;
}

void Hover(int mx, int my) {
    UpdateHover(QuitPanel, mx, my);
}

Action Click(int, int) {
    return ClickQuitPanel(QuitPanel) == kQuitYes ? Action::Quit : Action::None;
}

Steered Navigate(Nav nav) {
    if (nav == Nav::Confirm) return {Click(0, 0), false};
    return {Action::None, SteerQuitPanel(QuitPanel, nav)};
}

Action Escape() {
    EscapeQuitPanel(QuitPanel);
    return Action::None;
}

}  // namespace

const ScreenRow kQuitConfirmScreen = {
    .draw = Draw,
    .update = Update,
    .hover = Hover,
    .click = Click,
    .escape = Escape,
    .navigate = Navigate,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .musicKeys = true,
    .panel = &kQuitPanelMaking,
    .openings = {{Action::OpenQuitConfirm, [] { OpenQuitPanel(QuitPanel); }}},
};
