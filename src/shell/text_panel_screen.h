// The handlers every screen of a text-button panel shares (main menu, in-game menu, result
// panel): the panel drawn, its slide, hover by the pointer, a click or Enter on the hovered
// button, and the keys moving the hover. Each screen adds its own Escape.
#pragma once

#include "panels/panel_toolkit.h"
#include "shell/screens.h"

namespace text_panel {

template <Panel& panel, SpriteId sprite>
void Draw() {
    DrawPanel(panel, sprite);
}

// `slideOutEnded` says what the chosen button does once the panel is out of sight.
template <Panel& panel, Action (*slideOutEnded)()>
Action Update() {
    return StepSlide(panel) ? slideOutEnded() : Action::None;
}

template <Panel& panel>
void Hover(int mx, int my) {
    UpdateHover(panel, mx, my);
}

template <Panel& panel>
Action Click(int, int) {
    ClickTextPanel(panel);
    return Action::None;
}

template <Panel& panel>
Steered Navigate(Nav nav) {
    if (nav == Nav::Confirm) {
        ClickTextPanel(panel);
        return {};
    }
    return {Action::None, StepHover(panel, nav)};
}

}  // namespace text_panel
