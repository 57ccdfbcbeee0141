// The shell's, paths', settings', run log's and layout's state, and the reset of the
// whole body of game state. (The rules' own state lives with them in game/board.cpp,
// so that their tests link without the rest of the game.)
#include "shell/global_state.h"

#include "assets/asset_loading.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "game/board.h"
#include "game/board_drawing.h"
#include "game/board_focus.h"
#include "game/result_panel.h"
#include "panels/game_menu.h"
#include "panels/main_menu.h"
#include "panels/quit_panel.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "settings/resolutions.h"
#include "settings/text_table.h"

ShellState Shell;
GamePaths Paths;
GameSettings Settings;
RunLogState RunLog;
LayoutMetrics Layout;

void ResetGlobalState() {
    Shell = ShellState{};
    Paths = GamePaths{};
    Settings = GameSettings{};
    CopySavedToEdited(Settings);
    CloseRunLog();
    RunLog = RunLogState{};
    Display = DisplayState{};
    Layout = LayoutMetrics{};
    ResetBoard();
    ResetBoardFocus();
    ForgetComposedBoard();
    MainMenuPanel = Panel{};
    GameMenuPanel = Panel{};
    QuitPanel = Panel{};
    GameQuitPanel = Panel{};
    ResetResultPanel();
    FaceTable.fill(platform::kNoSprite);
    ClearTextTable();
    ResetLanguages();
    BuildResolutionList();
}
