// The screens of the game, one row of handlers each: what a screen draws, how it moves
// on each frame, what hover, a click and Escape do in it, and the few things the frame
// loop asks of it. Handlers report what the player chose; FollowAction alone decides which
// screen comes next. A new screen is one file with its row and one line in the table.
#pragma once

#include "base/actions.h"
#include "base/navigation.h"
#include "shell/global_state.h"

// What lies under a screen's own layers.
enum class Underlay {
    None,
    MenuBackdrop,  // the title picture and the game logo
    Board,         // the card board
    DimmedBoard,   // the card board under the dimming overlay
};

struct ScreenRow {
    void (*draw)() = nullptr;                   // the screen's own layers
    Action (*update)() = nullptr;               // one frame of its counters and slides
    void (*hover)(int mx, int my) = nullptr;    // the pointer over its panel
    Action (*click)(int mx, int my) = nullptr;  // a click at the pointer
    Action (*escape)() = nullptr;
    Steered (*navigate)(Nav nav) = nullptr;  // arrows, Tab, Enter or a controller
    Underlay underlay = Underlay::None;
    bool pointer = false;              // full screen: the pointer sprite is drawn over it
    bool musicKeys = false;            // M and N switch the music and the sound effects
    bool clockRuns = false;            // the play clock runs while it is shown
    bool pausesMusicWhenAway = false;  // an inactive game window pauses the music
};

// The row of each ScreenState, by its value.
extern const ScreenRow* const kScreens[Screen::Count];
const ScreenRow& CurrentScreen();

// Switches to a screen; the play clock stops or runs on with it.
void EnterScreen(Screen::Value screen);
// Everything that follows what the player chose: the next screen and what comes with it.
void FollowAction(Action action);

// The rows, each in a file of its own.
extern const ScreenRow kStudioLogoScreen;
extern const ScreenRow kTitleIntroScreen;
extern const ScreenRow kMainMenuScreen;
extern const ScreenRow kHelpScreen;
extern const ScreenRow kCreditsScreen;
extern const ScreenRow kSettingsScreen;
extern const ScreenRow kQuitConfirmScreen;
extern const ScreenRow kPlayingScreen;
extern const ScreenRow kGameMenuScreen;
extern const ScreenRow kGameQuitConfirmScreen;
extern const ScreenRow kFinishedScreen;

// Makes ahead the logo's picture for one of the title intro's shrinking steps (1 to 25).
void PrepareIntroLogoSize(int step);
// The intro's shrinking logo is made ahead a size a frame in the frames after this one of
// the studio logo; after a screen rebuild, which shows no studio logo, in the intro's
// still frames instead.
constexpr int kIntroSizesAfter = 70;

// Per frame, for the current screen.
void DrawScreenState();
void UpdateScreenState();
void UpdateStateHover(int mx, int my);
void DispatchClick(int mx, int my);
void HandleEscape();
// Steering without a mouse, for the current screen.
void Navigate(Nav nav);
