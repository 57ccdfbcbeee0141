// The result panel over the dimmed, empty board: New game or Menu; Escape goes straight
// to the main menu, whatever the panel is doing.
#include "assets/sprite_numbers.h"
#include "game/result_panel.h"
#include "shell/text_panel_screen.h"

namespace {

Action Escape() {
    return Action::ResultToMenu;
}

}  // namespace

const ScreenRow kFinishedScreen = {
    .draw = text_panel::Draw<ResultPanel, kSpriteResult>,
    .update = text_panel::Update<ResultPanel, ResultSlideOutEnded>,
    .hover = text_panel::Hover<ResultPanel>,
    .click = text_panel::Click<ResultPanel>,
    .escape = Escape,
    .navigate = text_panel::Navigate<ResultPanel>,
    .underlay = Underlay::DimmedBoard,
    .pointer = true,
    .musicKeys = true,
    .pausesMusicWhenAway = true,
};
