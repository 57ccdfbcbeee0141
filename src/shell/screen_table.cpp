// The screen table, the per-frame dispatch through it and the move between screens.
#include "shell/screens.h"

#include <algorithm>

#include "game/board_focus.h"
#include "game/play_clock.h"
#include "game/turns.h"
#include "platform/sprite.h"
#include "platform/system.h"

namespace {

// The rows in the list's order, which is the order of the updates.
constexpr const ScreenRow* kInUpdateOrder[] = {
#define TANDREL_SCREEN_ROW(name, value) &k##name##Screen,
    TANDREL_SCREENS(TANDREL_SCREEN_ROW)
#undef TANDREL_SCREEN_ROW
};

constexpr std::array<const ScreenRow*, Screen::Count> ByValue() {
    std::array<const ScreenRow*, Screen::Count> rows{};
    for (int i = 0; i < Screen::Count; ++i)
        rows[Screen::kInUpdateOrder[i]] = kInUpdateOrder[i];
    return rows;
}

}  // namespace

constinit const std::array<const ScreenRow*, Screen::Count> kScreens = ByValue();

std::vector<const PanelMaking*> ScreenPanels() {
    std::vector<const PanelMaking*> panels;
    for (const ScreenRow* row : kInUpdateOrder) {
        if (row->panel && std::find(panels.begin(), panels.end(), row->panel) == panels.end())
            panels.push_back(row->panel);
    }
    return panels;
}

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
    for (Screen::Value screen : Screen::kInUpdateOrder) {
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
