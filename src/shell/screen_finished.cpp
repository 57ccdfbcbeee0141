// The result panel over the dimmed, empty board: New game or Menu; Escape goes straight
// to the main menu, whatever the panel is doing.
#include "assets/sprite_numbers.h"
#include "game/board.h"
#include "game/result_panel.h"
#include "settings/game_settings.h"
#include "shell/sound_control.h"
#include "shell/text_panel_screen.h"

namespace {

Action Escape() {
    return Action::ResultToMenu;
}

// The last pair has left the board.
void GameOver() {
    OpenResultPanel(Play.clock.elapsed);
    if (Settings.Music) StopMusic();
    // The jingle plays at the music's volume, not at the pair sound's.
    if (Settings.Sounds) PlayEffect(kSoundJingle, Settings.MusicVolume);
}

const PanelMaking kResultMaking = {
    .templateSprite = kSpriteResultTemplate,
    .build = [] { BuildResultPanel(true, 0); },
    .rebuild = [] { BuildResultPanel(true, 0); },
    .reset = ResetResultPanel,
};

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
    .panel = &kResultMaking,
    .openings = {{Action::GameOver, GameOver}},
};
