// The shell's state, and the one reset that puts every subsystem's state back to its
// start-up values: each part lives and is reset beside its own code (the rules' in game/,
// so that their tests link without the rest of the game).
#include "shell/global_state.h"

#include "assets/asset_loading.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "game/board.h"
#include "game/board_drawing.h"
#include "game/board_focus.h"
#include "panels/panel_toolkit.h"
#include "settings/game_settings.h"
#include "settings/key_value_file.h"
#include "settings/languages.h"
#include "settings/resolutions.h"
#include "settings/text_table.h"
#include "shell/screens.h"

ShellState Shell;

void ResetGlobalState() {
    Shell = ShellState{};
    ResetPaths();
    ResetGameSettings();
    ResetKeyValueFile();
    ResetRunLog();
    ResetScreenModes();
    ResetLayoutMetrics();
    ResetBoard();
    ResetBoardFocus();
    ForgetComposedBoard();
    ResetPanelToolkit();
    for (const PanelMaking* panel : ScreenPanels())
        panel->reset();
    ResetAssetLoading();
    ClearTextTable();
    ResetLanguages();
    BuildResolutionList();
}
