// The panel build order after a screen opening.
#include "panels/panel_builds.h"

#include "panels/main_menu.h"

void BuildAllPanels() {
    BuildMainMenu();
}
