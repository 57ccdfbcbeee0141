// The panel build order after a screen opening.
#include "shell/panel_builds.h"

#include "game/result_panel.h"
#include "panels/game_menu.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "panels/settings_panel.h"

void BuildAllPanels() {
    BuildMainMenu();
    BuildGameMenu();
    BuildSettings(true);
    BuildCredits();
    BuildHelp();
    BuildQuitPanel();
    BuildResultPanel(true, 0);
}

void RebuildPanelsForLanguage() {
    BuildMainMenu();
    // The menu is out of sight below the screen; its hit rectangles go where it will rest.
    MakeMainMenuHitsAbsolute(MainMenuPanel.state.y - kSlideFrames * MainMenuPanel.state.step);
    BuildGameMenu();
    BuildCredits();
    BuildHelp();
    BuildQuitPanel();
    BuildResultPanel(true, 0);
    BuildSettings(false);
    SelectRowSprites(0);
}
