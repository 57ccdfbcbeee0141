// The shell's part of the game's one body of global state: the current screen, the
// intro counter, the quit and rebuild flags and the music channel. Every subsystem
// declares its own part next to its code; ResetGlobalState puts all of it back to its
// start-up values together (start-up and tests).
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "shell/screen_list.h"

// The screen the game is on: menu side 0..6, board side 7..10.
namespace Screen {
enum Value : int32_t {
#define TANDREL_SCREEN_VALUE(name, value) name = value,
    TANDREL_SCREENS(TANDREL_SCREEN_VALUE)
#undef TANDREL_SCREEN_VALUE
};
// In the order they advance within a pass.
inline constexpr Value kInUpdateOrder[] = {
#define TANDREL_SCREEN_NAME(name, value) name,
    TANDREL_SCREENS(TANDREL_SCREEN_NAME)
#undef TANDREL_SCREEN_NAME
};
inline constexpr int Count = static_cast<int>(sizeof kInUpdateOrder / sizeof kInUpdateOrder[0]);

// The values number the screens 0 .. Count - 1, each once.
constexpr bool NumberedOnce() {
    bool seen[Count] = {};
    for (Value screen : kInUpdateOrder) {
        if (screen < 0 || screen >= Count || seen[screen]) return false;
        seen[screen] = true;
    }
    return true;
}
static_assert(NumberedOnce(), "two screens share a ScreenState value, or one is out of range");
}  // namespace Screen

struct ShellState {
    int32_t ScreenState = Screen::StudioLogo;
    int32_t IntroCounter = 0;
    int32_t QuitRequested = 0;
    int32_t ClickArmed = 1;
    int32_t RebuildPending = 0;
    bool ScreenRebuildRequested = false;  // applied settings reopen the screen after this pass
    bool KeyboardSteers = false;          // the keyboard or a controller moved the hover last
    bool ScreenWasAway = false;           // the last pass found the screen inactive
    platform::ChannelId MusicChannel = 0;
    int32_t LeaveToMenu = 0;
    // A real start showed the studio logo before it loaded the font and took the sounds:
    // they, and the run log's lines from the font's on, come in the logo's second frame.
    bool FontAndSoundsPending = false;
};
extern ShellState Shell;

// Puts every part of the global state back to its start-up values.
void ResetGlobalState();
