// The panel build order after a screen opening.
#include "shell/panel_builds.h"

#include "game/result_panel.h"
#include "panels/game_menu.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"

void BuildAllPanels() {
    BuildMainMenu();
    BuildGameMenu();
    BuildQuitPanel();
    BuildResultPanel(true, 0);
}
