// Which screen follows what the player chose, and what comes with the move.
#include "assets/asset_loading.h"
#include "assets/sprite_numbers.h"
#include "game/board.h"
#include "game/board_drawing.h"
#include "game/deal.h"
#include "game/result_panel.h"
#include "panels/game_menu.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "panels/settings_panel.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "settings/game_settings.h"
#include "shell/apply_settings.h"
#include "shell/screens.h"
#include "shell/sound_control.h"

namespace {

void StartPlay() {
    DealBoard(platform::ElapsedMilliseconds());
}

void BackToMainMenu() {
    OpenMainMenu();
    EnterScreen(Screen::MainMenu);
}

}  // namespace

void FollowAction(Action action) {
    switch (action) {
        case Action::None:
            break;
        case Action::LogoShown:
            platform::FreeSprite(kSpriteStudioLogo);
            Shell.IntroCounter = 0;
            EnterScreen(Screen::TitleIntro);
            break;
        case Action::IntroEnded:
            // The menu's hit rectangles become screen coordinates where it now rests.
            MakeMainMenuHitsAbsolute(MainMenuPanel.state.y);
            Shell.IntroCounter = 0;
            MainMenuPanel.state.slide = 0;
            EnterScreen(Screen::MainMenu);
            // The intro's shrinking logo has let go of its memory: what play shows is made.
            MakePicturesForPlay();
            break;
        case Action::Quit:
            Shell.QuitRequested = 1;
            break;
        case Action::StartGame:
        case Action::RestartGame:
            StartPlay();
            EnterScreen(Screen::Playing);
            break;
        case Action::OpenSettings:
            OpenSettings();
            EnterScreen(Screen::Settings);
            break;
        case Action::OpenHelp:
            OpenReadingPanel(HelpPanel);
            EnterScreen(Screen::Help);
            break;
        case Action::OpenCredits:
            OpenReadingPanel(CreditsPanel);
            EnterScreen(Screen::Credits);
            break;
        case Action::ApplySettings:
            ApplySettings();
            break;
        case Action::BackToMainMenu:
            BackToMainMenu();
            break;
        case Action::OpenQuitConfirm:
            OpenQuitPanel(QuitPanel);
            EnterScreen(Screen::QuitConfirm);
            break;
        case Action::OpenGameMenu:
        case Action::BackToGameMenu:
            OpenGameMenu();
            EnterScreen(Screen::GameMenu);
            break;
        case Action::ResumeGame:
            EnterScreen(Screen::Playing);
            break;
        case Action::AskQuitGame:
            OpenQuitPanel(GameQuitPanel);
            EnterScreen(Screen::GameQuitConfirm);
            break;
        case Action::LeaveGame:
            // The board is out of sight until the next deal.
            LetGoOfComposedBoard();
            BackToMainMenu();
            break;
        case Action::GameOver:
            OpenResultPanel(Play.clock.elapsed);
            if (Settings.Music) StopMusic();
            // The jingle plays at the music's volume, not at the pair sound's.
            if (Settings.Sounds) PlayEffect(kSoundJingle, Settings.MusicVolume);
            EnterScreen(Screen::Finished);
            break;
        case Action::NewGame:
            StartPlay();
            if (Settings.Music) StartMusic();
            EnterScreen(Screen::Playing);
            break;
        case Action::ResultToMenu:
            LetGoOfComposedBoard();
            if (Settings.Music) StartMusic();
            MainMenuPanel.state.slide = kSlideFrames;
            SelectButtonSprites(MainMenuPanel, MainMenuPanel.state.hover);
            EnterScreen(Screen::MainMenu);
            break;
    }
}
