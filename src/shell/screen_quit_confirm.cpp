// The main menu's quit confirmation: yes ends the game at once, no and Escape slide the
// panel out and the main menu back in.
#include "assets/sprite_numbers.h"
#include "panels/quit_panel.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(QuitPanel, kSpriteQuit);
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

Action Escape() {
    EscapeQuitPanel(QuitPanel);
    return Action::None;
}

}  // namespace

const ScreenRow kQuitConfirmScreen = {
    Draw, Update, Hover, Click, Escape, Underlay::MenuBackdrop, true, true, false, false,
};
