// Help and credits: read, then close with the close picture or Escape.
#include "assets/sprite_numbers.h"
#include "panels/help_and_credits.h"
#include "shell/screens.h"

namespace {

// The handlers are templated on a Panel reference so that one set serves both the help and the
// credits panel.
template <Panel& panel, SpriteId sprite>
void Draw() {
    DrawPanel(panel, sprite);
    if (Shell.KeyboardSteers) DrawButtonFocus(panel);
}

template <Panel& panel>
Action Update() {
    // StepSlide returns true at the slide-out's end, and only then does the screen go back to the
    // main menu.
    return StepSlide(panel) ? Action::BackToMainMenu : Action::None;
}

template <Panel& panel>
Action Click(int mx, int my) {
    // Clicks only act inside the panel, such as on the close picture; the screen change waits for
    // Update.
    ClickReadingPanel(panel, mx, my);
    return Action::None;
}

template <Panel& panel>
Steered Navigate(Nav nav) {
    return {Action::None, NavigateReadingPanel(panel, nav)};
}

template <Panel& panel>
void Open() {
    OpenReadingPanel(panel);
}

template <Panel& panel>
Action Escape() {
    EscapeReadingPanel(panel);
    return Action::None;
}

}  // namespace

// Neither row sets a hover handler; both share kReadingPanelsMaking.
const ScreenRow kHelpScreen = {
    .draw = Draw<HelpPanel, kSpriteHelp>,
    .update = Update<HelpPanel>,
    .click = Click<HelpPanel>,
    .escape = Escape<HelpPanel>,
    .navigate = Navigate<HelpPanel>,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .musicKeys = true,
    .panel = &kReadingPanelsMaking,
    .openings = {{Action::OpenHelp, Open<HelpPanel>}},
};

const ScreenRow kCreditsScreen = {
    .draw = Draw<CreditsPanel, kSpriteCredits>,
    .update = Update<CreditsPanel>,
    .click = Click<CreditsPanel>,
    .escape = Escape<CreditsPanel>,
    .navigate = Navigate<CreditsPanel>,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .musicKeys = true,
    .panel = &kReadingPanelsMaking,
    .openings = {{Action::OpenCredits, Open<CreditsPanel>}},
};
