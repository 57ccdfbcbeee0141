// Fatal errors and the normal shutdown. Every fatal error is logged, shown in a message
// box with a translated text, and ends the program without writing the preferences.
#include "shell/shutdown.h"

#include <cstdio>
#include <cstdlib>

#include "base/run_log.h"
#include "display/screen_modes.h"
#include "platform/platform.h"
#include "settings/text_table.h"
#include "shell/global_state.h"

namespace {

// The log is on disk before the box waits for the player: a run killed while the box is
// up still tells what went wrong.
void ShowFatalMessage(const std::string& text) {
    FlushRunLog();
    platform::ShowMessageBox("Tandrel::" + Text("tErrorERROR"), text);
}

}  // namespace

void LogDisplayLost(const char* display) {
    LogLine("Display connection lost:", display);
    CloseRunLog();
}

void FatalSubsystemError(Facility facility) {
    const char* label = "InitSprite:";
    const char* suffix = "  : Sprite";
    switch (facility) {
        case Facility::Sprite:
            break;
        case Facility::Keyboard:
            label = "InitKeyboard:";
            suffix = "  : Keyboard";
            break;
        case Facility::Mouse:
            label = "InitMouse:";
            suffix = "  : Mouse";
            break;
        case Facility::Sound:
            label = "InitSound:";
            suffix = "  : Sound";
            break;
    }
    LogResult(label, false);
    ShowFatalMessage(Text("tErrorSUBSYSTEM") + suffix);
    Shutdown(kExitFacility);
}

void FatalScreenError() {
    ShowFatalMessage(Text("tErrorSCREEN"));
    Shutdown(kExitScreen);
}

void FatalAssetError(const std::string& label) {
    LogResult("Load asset (" + label + "):", false);
    platform::CloseScreen();
    platform::CloseGameWindow();
    ShowFatalMessage(Text("tErrorASSET"));
    Shutdown(kExitAsset);
}

void Shutdown(int status) {
    CloseRunLog();
    platform::Shutdown();
    platform::LetGoOfTempDir();
    // Helpers still decoding (the sounds of a game ended during its first seconds, on a
    // lowered priority) are not waited for: what they make is no longer wanted.
    std::fflush(nullptr);
    std::_Exit(status);
}
