// The ends of the program: the three fatal errors (a facility, the screen, an asset)
// and the normal shutdown. None of them returns; the exit code is 0 on every path.
#pragma once

#include <string>

enum class Facility { Sprite, Keyboard, Mouse, Sound };

[[noreturn]] void FatalSubsystemError(Facility facility);
[[noreturn]] void FatalScreenError();
[[noreturn]] void FatalAssetError(const std::string& label);
[[noreturn]] void Shutdown();

// Tests replace the process exit so a fatal path can be followed without ending the run.
using ExitHook = void (*)();
void SetExitHookForTests(ExitHook hook);
