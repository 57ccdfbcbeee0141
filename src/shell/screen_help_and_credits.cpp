// Help and credits: read, then close with the close picture or Escape.
#include "assets/sprite_numbers.h"
#include "panels/help_and_credits.h"
#include "shell/screens.h"

namespace {

template <Panel& panel, SpriteId sprite>
void Draw() {
    DrawPanel(panel, sprite);
}

template <Panel& panel>
Action Update() {
    return StepSlide(panel) ? Action::BackToMainMenu : Action::None;
}

template <Panel& panel>
Action Click(int mx, int my) {
    ClickReadingPanel(panel, mx, my);
    return Action::None;
}

template <Panel& panel>
Action Escape() {
    EscapeReadingPanel(panel);
    return Action::None;
}

}  // namespace

const ScreenRow kHelpScreen = {
    Draw<HelpPanel, kSpriteHelp>,
    Update<HelpPanel>,
    nullptr,
    Click<HelpPanel>,
    Escape<HelpPanel>,
    Underlay::MenuBackdrop,
    true,
    true,
    false,
    false,
};

const ScreenRow kCreditsScreen = {
    Draw<CreditsPanel, kSpriteCredits>,
    Update<CreditsPanel>,
    nullptr,
    Click<CreditsPanel>,
    Escape<CreditsPanel>,
    Underlay::MenuBackdrop,
    true,
    true,
    false,
    false,
};
