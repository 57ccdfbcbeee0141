// The start-up sequence, in its fixed order; each step uses what the earlier ones made.
#include "shell/startup.h"

#include <clocale>
#include <cstring>
#include <new>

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
    // Half-written preferences of runs killed while saving; the file itself is whole.
    for (const std::string& folder : {Paths.GameDir, Paths.UserDir})
        if (!folder.empty()) platform::RemoveStaleSiblings(folder + kPreferencesFile);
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
}

// A damaged file can still ask for more memory than the machine has: running out while
// loading is a damaged asset with its message box, never an abort.
template <typename Load>
bool LoadOrFail(Load load, std::string& failed) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        if (failed.empty()) failed = "memory";
        return false;
    }
}

}  // namespace

void FillGameScreen(StudioLogoUse studioLogo) {
    std::string failed;
    if (!Display.ScreenOpened) FatalScreenError();
    if (!LoadOrFail([&] { return FillScreen(failed, studioLogo); }, failed))
        FatalAssetError(failed);
    BuildAllPanels();
    FinishScreen();
    FlushRunLog();
}

void StartFillingGameScreen() {
    std::string failed;
    if (!Display.ScreenOpened) FatalScreenError();
    if (!LoadOrFail([&] { return BeginFillScreen(StudioLogoUse::First, failed); }, failed)) {
        // The run log's lines before the failure's come first, as in any start.
        FinishStartingFontAndSounds();
        LogPutOffAspect();
        FatalAssetError(failed);
    }
    ShowFilledScreen();
}

void FinishStartingFontAndSounds() {
    if (!Shell.FontAndSoundsPending) return;
    Shell.FontAndSoundsPending = false;
    std::string failed;
    if (!LoadOrFail([&] { return LoadFont(failed); }, failed)) FatalAssetError(failed);
    if (!LoadOrFail([&] { return LoadSounds(failed); }, failed)) FatalAssetError(failed);
    LogScreenOpening();
    if (!Display.ScreenOpened) FatalScreenError();
    if (Settings.Music) StartMusic();
    // Controllers are looked for here, with the sounds: the system's device list takes some
    // milliseconds the first frame need not wait for. A game without them is still a game.
    platform::InitControllers();
}

bool ContinueFillingGameScreen(bool whole) {
    if (ScreenFilled()) return true;
    // Nothing more loads before the font and the sounds, whose lines come first in the run
    // log: the logo's second frame waits for the sounds if need be (it shows the same logo).
    FinishStartingFontAndSounds();
    std::string failed;
    do {
        if (!LoadOrFail([&] { return FillScreenStep(failed); }, failed)) FatalAssetError(failed);
    } while (whole && !ScreenFilled());
    if (!ScreenFilled()) return false;
    BuildAllPanels();
    LogBoardPlacement();
    FlushRunLog();
    return false;
}

void Startup(int argc, char** argv) {
    PrepareGame(argc, argv, platform::ProgramDir(), true);
    RunFrameLoop();
}

void PrepareGame(int argc, char** argv, const std::string& gameDir, bool studioLogoFirst) {
    // Numbers are always written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    platform::CatchEndSignals();
    platform::WhenDisplayLost(LogDisplayLost);
    platform::ShareOneHeap();
    platform::UseLargePages();
    ResetGlobalState();
    SettlePathsAndPreferences(gameDir);
    if (studioLogoFirst) DecodeStudioLogoAhead();
    StartDecodingSounds();
    OpenRunLogIfAsked(argc, argv);
    const char* mode = ScreenModeName(Settings.GameScreen);
    if (*mode) LogLine("GameScreen:", mode);
    LogLine("Music:", Settings.Music ? "On" : "Off");
    LogLine("ScreenMode:", Settings.Resolution);
    WriteLogLine("");
    LoadStartLanguage();
    InitFacilities();
    SettleScreenSize(true);
    // The studio logo is made while the font and sounds load and the window opens.
    if (studioLogoFirst) MakeStudioLogoAhead();
    // The screen opens while the sounds are decoded; its lines of the run log follow theirs.
    const bool opened = OpenGameScreen(false);
    // A real start shows the studio logo as soon as it is made, and loads the font and takes
    // the sounds in the logo's second frame: the first frame shows no text.
    Shell.FontAndSoundsPending = true;
    if (studioLogoFirst && opened) {
        StartFillingGameScreen();
        return;
    }
    FinishStartingFontAndSounds();
    FillGameScreen();
}
