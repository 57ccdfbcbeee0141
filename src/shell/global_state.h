// The shell's part of the game's one body of global state: the current screen, the
// intro counter, the quit and rebuild flags and the music channel. Every subsystem
// declares its own part next to its code; ResetGlobalState puts all of it back to its
// start-up values together (start-up and tests).
#pragma once

#include <cstdint>

#include "platform/types.h"

// The screen the game is on: menu side 0..6, board side 7..10.
namespace Screen {
enum Value : int32_t {
    StudioLogo = 0,
    TitleIntro = 1,
    MainMenu = 2,
    Help = 3,
    Credits = 4,
    Settings = 5,
    QuitConfirm = 6,
    Playing = 7,
    GameMenu = 8,
    GameQuitConfirm = 9,
    Finished = 10,
    Count = 11,
};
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
