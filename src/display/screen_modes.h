// The three display modes, and opening the game screen and filling it with its content.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "settings/game_settings.h"

struct DisplayState {
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t ScreenOpened = 0;
    platform::CursorId PointerCursor = 0;
};
extern DisplayState Display;
// The display's state and the filling of a screen at start-up values.
void ResetScreenModes();

std::string WindowTitle();
// "Fullscreen", "Windowed", "Borderless" or "" for another value.
const char* ScreenModeName(int mode);

// The screen size for the saved mode: the desktop's, or in windowed mode the size of the
// chosen ResolutionList entry. `logDesktop` writes the desktop lines of the run log.
void SettleScreenSize(bool logDesktop);
// Opens the screen for the saved mode at ScreenWidth x ScreenHeight. Start-up opens it
// while its sounds are still being decoded, `logged` false, and writes its lines of the run
// log in their turn after the sounds' with LogScreenOpening.
bool OpenGameScreen(bool logged = true);
void LogScreenOpening();
// What a fill does with the studio logo.
enum class StudioLogoUse {
    First,    // a start shows it at once: made alone, before the rest
    InTurn,   // made in its turn with the other screen pictures
    Checked,  // a new screen shows none: only decoded, so that its run-log line is true
};
// What a freshly opened screen needs before its panels: metrics, pictures, logo, fonts.
// False when the screen is not open or an asset cannot be had (named in `failed`).
bool FillScreen(std::string& failed, StudioLogoUse studioLogo = StudioLogoUse::InTurn);
// The same a part at a time: BeginFillScreen settles the metrics and, with the studio logo
// first, loads it alone; each FillScreenStep then loads the next part (the logo placed and
// the fonts opened after the last) until ScreenFilled.
bool BeginFillScreen(StudioLogoUse studioLogo, std::string& failed);
// With the studio logo first, the fill's "AspectRatio:" line is put off until the first
// FillScreenStep (the sounds' lines come before it); this writes it now, for a failure.
void LogPutOffAspect();
bool FillScreenStep(std::string& failed);
bool ScreenFilled();
// Starts decoding the studio logo most screens show, before the screen is known (the video
// system starting meanwhile); MakeStudioLogoAhead fits it to the screen when it is its own.
void DecodeStudioLogoAhead();
// Starts making the studio logo for the screen about to open, on a thread of its own;
// BeginFillScreen takes it if the screen opened at that size.
void MakeStudioLogoAhead();
// What follows the panels: the board metrics in the run log, then the frame rate and the
// window shown and activated; FinishScreen does both.
void LogBoardPlacement();
void ShowFilledScreen();
void FinishScreen();
