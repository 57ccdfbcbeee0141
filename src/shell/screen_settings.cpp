// The settings panel's screen: rows cycle on click, apply or cancel; Escape cancels and
// M and N rest while it is shown.
#include "assets/sprite_numbers.h"
#include "panels/settings_panel.h"
#include "shell/screens.h"

namespace {

void Draw() {
    DrawPanel(SettingsPanel, kSpriteSettings);
}

Action Update() {
    return StepSlide(SettingsPanel) ? Action::BackToMainMenu : Action::None;
}

Action Click(int, int) {
    return ClickSettings();
}

Action Escape() {
    EscapeSettings();
    return Action::None;
}

}  // namespace

const ScreenRow kSettingsScreen = {
    Draw,  Update, UpdateSettingsHover, Click, Escape, Underlay::MenuBackdrop, true, false,
    false, false,
};
