// The screens of the game, one row each: what a screen draws, how it moves on each frame,
// what hover, a click and Escape do in it, the few things the frame loop asks of it, the
// panel it shows and the ways into it. Handlers report what the player chose; FollowAction
// takes the one screen whose row opens on that action. A new screen is one file with its
// row and one line in shell/screen_list.h.
#pragma once

#include <array>
#include <vector>

#include "base/actions.h"
#include "base/navigation.h"
#include "panels/panel_toolkit.h"
#include "shell/global_state.h"

// What lies under a screen's own layers.
enum class Underlay {
    None,
    MenuBackdrop,  // the title picture and the game logo
    Board,         // the card board
    DimmedBoard,   // the card board under the dimming overlay
};

// One way into a screen: the action that leads there and what comes with the move, before
// the screen is entered and, rarely, after.
struct Opening {
    Action action = Action::None;
    void (*before)() = nullptr;
    void (*after)() = nullptr;
};
constexpr int kMaxOpenings = 4;

struct ScreenRow {
    void (*draw)() = nullptr;                   // the screen's own layers
    Action (*update)() = nullptr;               // one frame of its counters and slides
    void (*hover)(int mx, int my) = nullptr;    // the pointer over its panel
    Action (*click)(int mx, int my) = nullptr;  // a click at the pointer
    Action (*escape)() = nullptr;
    Steered (*navigate)(Nav nav) = nullptr;  // arrows, Tab, Enter or a controller
    Underlay underlay = Underlay::None;
    bool pointer = false;                // full screen: the pointer sprite is drawn over it
    bool musicKeys = false;              // M and N switch the music and the sound effects
    bool clockRuns = false;              // the play clock runs while it is shown
    bool pausesMusicWhenAway = false;    // an inactive game window pauses the music
    const PanelMaking* panel = nullptr;  // made with the screen, for it and any other
    Opening openings[kMaxOpenings] = {};
};

// The rows, each in a file of its own.
#define TANDREL_SCREEN_ROW(name, value) extern const ScreenRow k##name##Screen;
TANDREL_SCREENS(TANDREL_SCREEN_ROW)
#undef TANDREL_SCREEN_ROW

// The row of each ScreenState, by its value.
extern const std::array<const ScreenRow*, Screen::Count> kScreens;
const ScreenRow& CurrentScreen();
// The panels the screens show, once each, in the order the screens advance (the main menu's
// first): start-up, a new screen mode and a new language make them in this order.
std::vector<const PanelMaking*> ScreenPanels();

// Switches to a screen; the play clock stops or runs on with it.
void EnterScreen(Screen::Value screen);
// Everything that follows what the player chose: the next screen and what comes with it.
void FollowAction(Action action);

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
