// The one place the game's global state is defined, and its reset.
#include "shell/global_state.h"

#include <cstdlib>

#include "assets/asset_loading.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "game/play_clock.h"
#include "panels/main_menu.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "settings/text_table.h"
#include "shell/run_log.h"

ShellState Shell;
GamePaths Paths;
GameSettings Settings;
RunLogState RunLog;
LayoutMetrics Layout;
std::array<ResolutionEntry, kResolutionLastIndex + 1> ResolutionList;

namespace {
constexpr const char* kResolutionTexts[kResolutionLastIndex + 1] = {
    "1024x576",  "1280x720",  "1366x768",  "1920x1080", "2048x1152",
    "2560x1440", "2880x1620", "3200x1800", "3840x2160",
};

int ResolutionField(int index, int field) {
    if (index < 0) index = 0;
    if (index > kResolutionLastIndex) index = kResolutionLastIndex;
    const std::string& text = ResolutionList[index].Text;
    const size_t x = text.find('x');
    if (x == std::string::npos) return 0;
    return std::atoi(text.c_str() + (field == 1 ? 0 : x + 1));
}
}  // namespace

void BuildResolutionList() {
    for (int i = 0; i <= kResolutionLastIndex; ++i)
        ResolutionList[i] = {kResolutionTexts[i]};
}

int ResolutionWidth(int index) {
    return ResolutionField(index, 1);
}
int ResolutionHeight(int index) {
    return ResolutionField(index, 2);
}

void CopySavedToEdited(GameSettings& s) {
    s.EditLanguage = s.Language;
    s.EditMusic = s.Music;
    s.EditSounds = s.Sounds;
    s.EditGameScreen = s.GameScreen;
    s.EditResolution = s.Resolution;
}

void ResetGlobalState() {
    Shell = ShellState{};
    Paths = GamePaths{};
    Settings = GameSettings{};
    CopySavedToEdited(Settings);
    CloseRunLog();
    RunLog = RunLogState{};
    Display = DisplayState{};
    Layout = LayoutMetrics{};
    GameClock = GameClockState{};
    MainMenuPanel = Panel{};
    FaceTable.fill(platform::kNoSprite);
    ClearTextTable();
    ResetLanguages();
    BuildResolutionList();
}
