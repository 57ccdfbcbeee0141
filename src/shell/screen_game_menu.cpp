// The in-game menu over the dimmed board: resume, restart or quit; Escape resumes.
#include "assets/sprite_numbers.h"
#include "panels/game_menu.h"
#include "shell/text_panel_screen.h"

namespace {

// Escape hands the closing to the panel and asks for no screen change; the change comes through
// text_panel::Update once GameMenuSlideOutEnded reports the slide-out's end.
Action Escape() {
    EscapeGameMenu();
    return Action::None;
}

}  // namespace

// Opening the menu from play and coming back from the quit confirmation both run OpenGameMenu.
const ScreenRow kGameMenuScreen = {
    .draw = text_panel::Draw<GameMenuPanel, kSpriteGameMenu>,
    .update = text_panel::Update<GameMenuPanel, GameMenuSlideOutEnded>,
    .hover = text_panel::Hover<GameMenuPanel>,
    .click = text_panel::Click<GameMenuPanel>,
    .escape = Escape,
    .navigate = text_panel::Navigate<GameMenuPanel>,
    .underlay = Underlay::DimmedBoard,
    .pointer = true,
    .musicKeys = true,
    .pausesMusicWhenAway = true,
    .panel = &kGameMenuMaking,
    .openings = {{Action::OpenGameMenu, OpenGameMenu}, {Action::BackToGameMenu, OpenGameMenu}},
};
