// The in-game quit confirmation: yes abandons the game for the main menu, no and Escape
// return to the in-game menu (whose pause still stands).
#include "assets/sprite_numbers.h"
#include "game/board.h"
#include "panels/quit_panel.h"
#include "shell/screens.h"

namespace {

// The focus ring shows only while the keyboard or a controller steers.
void Draw() {
    DrawPanel(GameQuitPanel, kSpriteQuit);
    if (Shell.KeyboardSteers) DrawButtonFocus(GameQuitPanel);
}

// Nothing happens until StepSlide reports the slide's end; LeaveToMenu then picks the way: 1
// leaves the game, 0 returns to the in-game menu.
Action Update() {
    if (!StepSlide(GameQuitPanel)) return Action::None;
    return Shell.LeaveToMenu == 1 ? Action::LeaveGame : Action::BackToGameMenu;
}

void Hover(int mx, int my) {
    UpdateHover(GameQuitPanel, mx, my);
}

// The coordinates are ignored: ClickQuitPanel decides the button. Yes ends the game in progress,
// records 1 and starts the slide out by setting slide to -kSlideFrames.
Action Click(int, int) {
    const int chosen = ClickQuitPanel(GameQuitPanel);
    if (chosen == kQuitYes) {
        Play.inProgress = false;
        Shell.LeaveToMenu = 1;
        GameQuitPanel.state.slide = -kSlideFrames;
    } else if (chosen == kQuitNo) {
        Shell.LeaveToMenu = 0;
    }
    return Action::None;
}

Steered Navigate(Nav nav) {
    // Confirm goes through Click, the same path as a mouse click.
    if (nav == Nav::Confirm) return {Click(0, 0), false};
    return {Action::None, SteerQuitPanel(GameQuitPanel, nav)};
}

Action Escape() {
    // While the panel slides, Escape is ignored, so it cannot turn a yes that is already sliding
    // out back into a no.
    if (GameQuitPanel.state.slide != 0) return Action::None;
    Shell.LeaveToMenu = 0;
    EscapeQuitPanel(GameQuitPanel);
    return Action::None;
}

}  // namespace

const ScreenRow kGameQuitConfirmScreen = {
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
    .panel = &kQuitPanelMaking,
    .openings = {{Action::AskQuitGame, [] { OpenQuitPanel(GameQuitPanel); }}},
};
