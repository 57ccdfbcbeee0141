// The main menu screen: hover and clicks at rest, Escape quits at once.
#include "assets/asset_loading.h"
#include "assets/sprite_numbers.h"
#include "game/board_drawing.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "settings/game_settings.h"
#include "shell/sound_control.h"
#include "shell/text_panel_screen.h"

namespace {

// Even while the menu slides.
Action Escape() {
    return Action::Quit;
}

// The intro's end: the menu's hit rectangles become screen coordinates where it now rests.
void IntroEnded() {
    MakeMainMenuHitsAbsolute(MainMenuPanel.state.y);
    Shell.IntroCounter = 0;
    MainMenuPanel.state.slide = 0;
}

void LeaveGame() {
    // The board is out of sight until the next deal.
    LetGoOfComposedBoard();
    OpenMainMenu();
}

// Escape or Menu on the result panel: the menu slides in as it was left.
void ResultToMenu() {
    LetGoOfComposedBoard();
    if (Settings.Music) StartMusic();
    MainMenuPanel.state.slide = kSlideFrames;
    SelectButtonSprites(MainMenuPanel, MainMenuPanel.state.hover);
}

// While the menu rests, help and credits are made a step a frame, so that either slides in
// at once when chosen.
Action Update() {
    if (MainMenuPanel.state.slide == 0) MakeReadingPanelsAhead();
    return text_panel::Update<MainMenuPanel, MainMenuSlideOutEnded>();
}

}  // namespace

const ScreenRow kMainMenuScreen = {
    .draw = text_panel::Draw<MainMenuPanel, kSpriteMainMenu>,
    .update = Update,
    .hover = text_panel::Hover<MainMenuPanel>,
    .click = text_panel::Click<MainMenuPanel>,
    .escape = Escape,
    .navigate = text_panel::Navigate<MainMenuPanel>,
    .underlay = Underlay::MenuBackdrop,
    .pointer = true,
    .musicKeys = true,
    .panel = &kMainMenuMaking,
    .openings =
        {
            // The intro's shrinking logo has let go of its memory: what play shows is made.
            {Action::IntroEnded, IntroEnded, MakePicturesForPlay},
            {Action::BackToMainMenu, OpenMainMenu},
            {Action::LeaveGame, LeaveGame},
            {Action::ResultToMenu, ResultToMenu},
        },
};
