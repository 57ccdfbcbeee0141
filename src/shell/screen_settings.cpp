// The settings panel's screen: rows cycle on click, apply or cancel; Escape cancels and
// M and N rest while it is shown.
#include "assets/sprite_numbers.h"
#include "panels/settings_panel.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(SettingsPanel, kSpriteSettings);
    if (Shell.KeyboardSteers) DrawButtonFocus(SettingsPanel);
}

Action Update() {
    return StepSlide(SettingsPanel) ? Action::BackToMainMenu : Action::None;
}

Action Click(int, int) {
    return ClickSettings();
}

Steered Navigate(Nav nav) {
    return NavigateSettings(nav);
}

Action Escape() {
    EscapeSettings();
    return Action::None;
}

}  // namespace

const ScreenRow kSettingsScreen = {
    .draw = Draw,
    .update = Update,
    .hover = UpdateSettingsHover,
    .click = Click,
    .escape = Escape,
    .navigate = Navigate,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .panel = &kSettingsMaking,
    .openings = {{Action::OpenSettings, OpenSettings}},
};
