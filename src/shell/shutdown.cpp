// Fatal errors and the normal shutdown. Every fatal error is logged, shown in a message
// box with a translated text, and ends the program without writing the preferences.
#include "shell/shutdown.h"

#include <cstdlib>

#include "base/run_log.h"
#include "display/screen_modes.h"
#include "platform/platform.h"
#include "settings/text_table.h"
#include "shell/global_state.h"

namespace {

ExitHook exitHook = nullptr;

std::string Caption() {
    return "Tandrel::" + Text("tErrorERROR");
}

}  // namespace

void SetExitHookForTests(ExitHook hook) {
    exitHook = hook;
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
    platform::ShowMessageBox(Caption(), Text("tErrorSUBSYSTEM") + suffix);
    Shutdown();
}

void FatalScreenError() {
    platform::ShowMessageBox(Caption(), Text("tErrorSCREEN"));
    Shutdown();
}

void FatalAssetError(const std::string& label) {
    LogResult("Load asset (" + label + "):", false);
    platform::CloseScreen();
    platform::CloseGameWindow();
    platform::ShowMessageBox(Caption(), Text("tErrorASSET"));
    Shutdown();
}

void Shutdown() {
    CloseRunLog();
    platform::Shutdown();
    if (exitHook) exitHook();
    std::exit(0);
}
