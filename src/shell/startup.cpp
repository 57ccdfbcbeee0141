// The start-up sequence, in its fixed order; each step uses what the earlier ones made.
#include "shell/startup.h"

#include <clocale>
#include <cstring>

#include "assets/asset_loading.h"
#include "base/identity.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/screen_modes.h"
#include "platform/platform.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "settings/preferences.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/panel_builds.h"
#include "shell/run_log_header.h"
#include "shell/shutdown.h"
#include "shell/sound_control.h"

namespace {

constexpr const char* kFallbackLanguage = "en_GB";

void SettlePathsAndPreferences(const std::string& gameDir) {
    Paths.GameDir = gameDir;
    Paths.UserDir = UserFolder(kUserFolderName);
    if (SettlePreferences(platform::FolderWritable(gameDir)) != PreferencesSource::BesideGame) {
        if (Settings.Language.empty()) Settings.Language = SystemLocaleName();
        if (Settings.Language.empty()) Settings.Language = kFallbackLanguage;
    }
}

void OpenRunLogIfAsked(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "/LOG") != 0) return;
    RunLog.StartStamp =
        platform::FormatDate("%yyyy-%mm-%dd--%hh-%ii-%ss", platform::LocalDateNow());
    if (!OpenRunLog(Paths.SaveTo + "Log " + RunLog.StartStamp + ".log", kGameTitle)) return;
    EnableRunLog();
    WriteRunLogHeader();
}

void LoadStartLanguage() {
    const std::string archive = Paths.GameDir + "Tandrel.languages";
    ScanLanguages(archive);
    LogHeading("[AVAILABLE LANGUAGES]");
    for (const LanguageInfo& info : LanguageList.Entries)
        LogLine("Language:", info.Name);
    WriteLogLine("");
    LogHeading("[STARTING GAME]");
    if (!HasLanguage(Settings.Language)) Settings.Language = kFallbackLanguage;
    const bool loaded = LoadLanguage(archive, Settings.Language);
    LogResult("Load language (" + Settings.Language + "):", loaded);
    SelectLanguage(Settings.Language);
}

void InitFacilities() {
    struct Step {
        bool (*init)();
        const char* label;
        Facility facility;
    };
    static constexpr Step kSteps[] = {
        {platform::InitSprite, "InitSprite:", Facility::Sprite},
        {platform::InitKeyboard, "InitKeyboard:", Facility::Keyboard},
        {platform::InitMouse, "InitMouse:", Facility::Mouse},
        {platform::InitSound, "InitSound:", Facility::Sound},
    };
    for (const Step& step : kSteps) {
        if (!step.init()) FatalSubsystemError(step.facility);
        LogResult(step.label, true);
    }
    // A game without controller support is still a game.
    platform::InitControllers();
}

}  // namespace

void FillGameScreen() {
    std::string failed;
    if (!Display.ScreenOpened) FatalScreenError();
    if (!FillScreen(failed)) FatalAssetError(failed);
    BuildAllPanels();
    FinishScreen();
}

void Startup(int argc, char** argv) {
    PrepareGame(argc, argv, platform::ProgramDir());
    RunFrameLoop();
}

void PrepareGame(int argc, char** argv, const std::string& gameDir) {
    // Numbers are always written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    ResetGlobalState();
    SettlePathsAndPreferences(gameDir);
    OpenRunLogIfAsked(argc, argv);
    const char* mode = ScreenModeName(Settings.GameScreen);
    if (*mode) LogLine("GameScreen:", mode);
    LogLine("Music:", Settings.Music ? "On" : "Off");
    LogLine("ScreenMode:", Settings.Resolution);
    WriteLogLine("");
    LoadStartLanguage();
    InitFacilities();
    SettleScreenSize(true);
    std::string failed;
    if (!LoadFontAndSounds(failed)) FatalAssetError(failed);
    if (!OpenGameScreen()) FatalScreenError();
    FillGameScreen();
    if (Settings.Music) StartMusic();
}
