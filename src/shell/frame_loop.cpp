// One pass: window events, flip, draw, update, hover, full-screen mouse, keyboard.
#include "shell/frame_loop.h"

#include <cstdio>

#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/screen_modes.h"
#include "game/play_clock.h"
#include "platform/platform.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "shell/apply_settings.h"
#include "shell/keyboard_shortcuts.h"
#include "shell/screens.h"
#include "shell/shutdown.h"
#include "shell/sound_control.h"

namespace {

bool InWindowMode() {
    return Settings.GameScreen == Windowed || Settings.GameScreen == Borderless;
}

void HandleWindowEvents() {
    for (;;) {
        const platform::WindowEvent event = platform::NextWindowEvent();
        switch (event) {
            case platform::WindowEvent::None:
                return;
            case platform::WindowEvent::Repaint:
                platform::FlipBuffers();
                break;
            case platform::WindowEvent::LeftButtonReleased:
                DispatchClick(platform::ClickX(), platform::ClickY());
                // A click that reopens the screen ends the event loop: what follows
                // belongs to the window that is about to close.
                if (Shell.ScreenRebuildRequested) return;
                break;
            // Away and back may come as several reports in any order (a restore brings an
            // activation too): the clock counts the time away once whatever they are.
            case platform::WindowEvent::Minimised:
                if (Settings.GameScreen == Windowed) {
                    MarkPause(platform::ElapsedMilliseconds(), PauseWindow);
                    PauseMusic();
                }
                break;
            case platform::WindowEvent::Restored:
            case platform::WindowEvent::Activated:
                ResumeClock(platform::ElapsedMilliseconds(), PauseWindow);
                ResumeMusic();
                break;
            case platform::WindowEvent::Deactivated:
                MarkPause(platform::ElapsedMilliseconds(), PauseWindow);
                // The window a screen rebuild closed takes its own deactivation with it,
                // so a new borderless window minimises from its first one, as at start.
                if (Settings.GameScreen == Borderless) {
                    PauseMusic();
                    platform::MinimiseGameWindow();
                }
                break;
            case platform::WindowEvent::Close:
                Shell.QuitRequested = 1;
                break;
        }
    }
}

void RunFrameSteps() {
    if (InWindowMode()) HandleWindowEvents();
    platform::FlipBuffers();
    const bool fullscreen = Settings.GameScreen == Fullscreen;
    if (!platform::ScreenIsActive()) {
        if (CurrentScreen().pausesMusicWhenAway) PauseMusic();
        platform::ReleaseMouse();
        platform::WaitForInput(100);
        platform::FlipBuffers();
        Shell.ScreenWasAway = true;
        return;
    }
    // Full screen reads no window events: its return is seen here, and music paused while
    // it was away plays on, as a window's activation has it.
    if (Shell.ScreenWasAway) {
        Shell.ScreenWasAway = false;
        if (fullscreen) ResumeMusic();
    }
    DrawScreenState();
    if (fullscreen) {
        platform::ExamineMouse();
        if (CurrentScreen().pointer) {
            platform::DisplayTransparentSprite(kSpritePointer, platform::MouseX(),
                                               platform::MouseY());
        }
    }
    UpdateScreenState();
    // While the keyboard steers, the pointer resting somewhere does not take the hover away.
    if (!fullscreen) {
        if (!Shell.KeyboardSteers)
            UpdateStateHover(platform::WindowMouseX(), platform::WindowMouseY());
    } else {
        platform::ExamineMouse();
        if (!Shell.KeyboardSteers) UpdateStateHover(platform::MouseX(), platform::MouseY());
        if (!platform::MouseLeftDown()) {
            Shell.ClickArmed = 1;
        } else if (Shell.ClickArmed == 1) {
            Shell.ClickArmed = 0;
            DispatchClick(platform::MouseX(), platform::MouseY());
        }
    }
    HandleKeyboard();
}

}  // namespace

void RunFramePass() {
    RunFrameSteps();
    // Applied settings reopen the screen here, between two frames.
    if (Shell.ScreenRebuildRequested) RebuildScreen();
}

namespace {

void SavePreferencesAtQuit() {
    // The game is closing: only its output can still tell the player that their choices
    // were not kept.
    if (!SavePreferences(Paths.SaveTo)) {
        std::fprintf(stderr, "Tandrel: cannot save the preferences to %s%s\n", Paths.SaveTo.c_str(),
                     kPreferencesFile);
    }
}

// The system may end the process as soon as it has told the game the session ends: what
// the run log holds in its buffer goes to disk with the preferences.
void SaveAtSessionEnd() {
    SavePreferencesAtQuit();
    FlushRunLog();
}

}  // namespace

void RunFrameLoop() {
    platform::SaveAtSessionEnd(SaveAtSessionEnd);
    for (;;) {
        RunFramePass();
        // A signal or the session ending closes the game like its close box, also in full
        // screen where window events are not read.
        if (platform::SystemQuitRequested()) Shell.QuitRequested = 1;
        if (Shell.QuitRequested == 1) {
            SavePreferencesAtQuit();
            Shutdown();
        }
    }
}
