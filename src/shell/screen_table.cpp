// The screen table, the per-frame dispatch through it and the move between screens.
#include "shell/screens.h"

#include "game/board_focus.h"
#include "game/play_clock.h"
#include "game/turns.h"
#include "platform/sprite.h"
#include "platform/system.h"

// By ScreenState value.
const ScreenRow* const kScreens[Screen::Count] = {
    &kStudioLogoScreen,       // StudioLogo
    &kTitleIntroScreen,       // TitleIntro
    &kMainMenuScreen,         // MainMenu
    &kHelpScreen,             // Help
    &kCreditsScreen,          // Credits
    &kSettingsScreen,         // Settings
    &kQuitConfirmScreen,      // QuitConfirm
    &kPlayingScreen,          // Playing
    &kGameMenuScreen,         // GameMenu
    &kGameQuitConfirmScreen,  // GameQuitConfirm
    &kFinishedScreen,         // Finished
};
static_assert(sizeof kScreens / sizeof kScreens[0] == Screen::Count, "one row per screen");

namespace {

// The screens advance in this order within a pass; a screen entered during the pass runs
// its own update in the same pass when it comes later in the order.
constexpr Screen::Value kUpdateOrder[] = {
    Screen::StudioLogo, Screen::TitleIntro, Screen::MainMenu,    Screen::Settings,
    Screen::Help,       Screen::Credits,    Screen::QuitConfirm, Screen::GameQuitConfirm,
    Screen::GameMenu,   Screen::Finished,   Screen::Playing,
};
static_assert(sizeof kUpdateOrder / sizeof kUpdateOrder[0] == Screen::Count,
              "every screen advances once per pass");

}  // namespace

const ScreenRow& CurrentScreen() {
    return *kScreens[Shell.ScreenState];
}

void EnterScreen(Screen::Value screen) {
    Shell.ScreenState = screen;
    // Loading, building and the intro's made-ahead logo are behind by now.
    platform::GiveBackFreedMemory();
    // The play clock runs only during play: the in-game menu and its confirmation stop it
    // from the Escape that opens it to the resume that closes it.
    const int64_t now = platform::ElapsedMilliseconds();
    if (kScreens[screen]->clockRuns) {
        ResumeClock(now, PauseMenu);
    } else {
        MarkPause(now, PauseMenu);
    }
}

void UpdateScreenState() {
    // A found pair fades wherever the board shows, under the in-game menu too.
    if (CurrentScreen().underlay == Underlay::Board ||
        CurrentScreen().underlay == Underlay::DimmedBoard)
        AdvanceFade();
    for (Screen::Value screen : kUpdateOrder) {
        if (Shell.ScreenState != screen || !kScreens[screen]->update) continue;
        FollowAction(kScreens[screen]->update());
    }
}

void UpdateStateHover(int mx, int my) {
    if (CurrentScreen().hover) CurrentScreen().hover(mx, my);
}

void DispatchClick(int mx, int my) {
    // A click acts on what lies under its own position, whatever the hover says: a window's
    // click comes before the pass's hover, so a hand that moves and clicks within one frame
    // would otherwise choose the button the pointer has just left; and where the keyboard
    // steered, the click is the mouse's again.
    if (Shell.KeyboardSteers) {
        Shell.KeyboardSteers = false;
        HideFocus();
    }
    UpdateStateHover(mx, my);
    if (CurrentScreen().click) FollowAction(CurrentScreen().click(mx, my));
}

void Navigate(Nav nav) {
    if (!CurrentScreen().navigate) return;
    const Steered steered = CurrentScreen().navigate(nav);
    // Only a key that moved a focus takes the hover from a resting pointer.
    if (steered.focusMoved) Shell.KeyboardSteers = true;
    FollowAction(steered.action);
}

void HandleEscape() {
    if (CurrentScreen().escape) FollowAction(CurrentScreen().escape());
}
