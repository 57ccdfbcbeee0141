// The ends of the program: the three fatal errors (a facility, the screen, an asset)
// and the normal shutdown. None of them returns. A normal quit ends with status 0; a fatal
// error with its own non-zero status, so a launcher or a script can tell them apart.
#pragma once

#include <string>

enum class Facility { Sprite, Keyboard, Mouse, Sound };

// The process's exit statuses.
enum ExitStatus : int {
    kExitQuit = 0,
    kExitFacility = 2,  // a platform facility could not be started
    kExitScreen = 3,    // the game screen could not be opened
    kExitAsset = 4,     // a game file is missing or damaged
};

[[noreturn]] void FatalSubsystemError(Facility facility);
[[noreturn]] void FatalScreenError();
[[noreturn]] void FatalAssetError(const std::string& label);
[[noreturn]] void Shutdown(int status = kExitQuit);
// The display server went away: the reason and the rest of the run log go to disk before
// the process ends (the platform ends it; nothing can be shown any more).
void LogDisplayLost(const char* display);
