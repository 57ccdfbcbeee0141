// The screens of the game, one row of handlers each: what a screen draws, how it moves
// on each frame, what hover, a click and Escape do in it, and the few things the frame
// loop asks of it. Handlers report what the player chose; FollowAction alone decides which
// screen comes next. A new screen is one file with its row and one line in the table.
#pragma once

#include "base/actions.h"
#include "shell/global_state.h"

// What lies under a screen's own layers.
enum class Underlay {
    None,
    MenuBackdrop,  // the title picture and the game logo
    Board,         // the card board
    DimmedBoard,   // the card board under the dimming overlay
};

struct ScreenRow {
    void (*draw)();                   // the screen's own layers; may be null
    Action (*update)();               // one frame of its counters and slides; may be null
    void (*hover)(int mx, int my);    // the pointer over its panel; may be null
    Action (*click)(int mx, int my);  // may be null
    Action (*escape)();               // may be null
    Underlay underlay;
    bool pointer;              // full screen: the pointer sprite is drawn over it
    bool musicKeys;            // M and N switch the music and the sound effects
    bool clockRuns;            // the play clock runs while it is shown
    bool pausesMusicWhenAway;  // an inactive game window pauses the music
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

// Per frame, for the current screen.
void DrawScreenState();
void UpdateScreenState();
void UpdateStateHover(int mx, int my);
void DispatchClick(int mx, int my);
void HandleEscape();
