// The three display modes, opening the game screen, filling it with its content, and
// reopening it when the settings change the mode or the window size.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

enum ScreenModeValue : int32_t {
    Fullscreen = 0,
    Windowed = 1,
    Borderless = 2,
};

struct DisplayState {
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t ScreenOpened = 0;
    platform::CursorId PointerCursor = 0;
};
extern DisplayState Display;

std::string WindowTitle();
// "Fullscreen", "Windowed", "Borderless" or "" for another value.
const char* ScreenModeName(int mode);

// The screen size for the saved mode: the desktop's, or in windowed mode the size of the
// chosen ResolutionList entry. `logDesktop` writes the desktop lines of the run log.
void SettleScreenSize(bool logDesktop);
// Opens the screen for the saved mode at ScreenWidth x ScreenHeight.
bool OpenGameScreen();
// Everything a freshly opened screen needs: metrics, pictures, logo, fonts, panels.
void FillScreen();
// Closes the screen, adopts the edited mode and resolution, opens and fills it again and
// replays the title intro.
void RebuildScreen();
