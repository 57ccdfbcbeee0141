// Keyboard shortcuts and the F2 screenshot.
#include "shell/keyboard_shortcuts.h"

#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "game/board_focus.h"
#include "platform/controller.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "settings/game_settings.h"
#include "shell/screens.h"
#include "shell/sound_control.h"

namespace sc = platform::scancode;

// Joins the save folder, a fixed prefix and the local date and time down to the second, so two
// screenshots taken within the same second get the same path.
std::string ScreenshotPath() {
    return Paths.SaveTo + "Tandrel " +
           platform::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", platform::LocalDateNow()) + ".bmp";
}

// The screen is grabbed into the screenshot sprite slot and that slot is saved as a BMP; the &&
// skips the save when the grab returns kNoSprite, and either failure is logged and returned as
// false.
bool TakeScreenshot() {
    const bool ok = platform::GrabScreen(kSpriteScreenshot) != platform::kNoSprite &&
                    platform::SaveSpriteAsBmp(kSpriteScreenshot, ScreenshotPath());
    LogResult("Saving screenshot:", ok);
    return ok;
}

// The keyboard is examined first so that every KeyReleased and KeyHeld below reads this frame's
// state; F2 and Escape work on every screen, M and N only where the current screen's row sets
// musicKeys.
void HandleKeyboard() {
    platform::ExamineKeyboard();
    if (platform::KeyReleased(sc::kF2)) TakeScreenshot();
    const bool musicKeys = CurrentScreen().musicKeys;
    if (platform::KeyReleased(sc::kM) && musicKeys) {
        // Music == 1 stops the music and clears the setting; any other value starts it and sets 1.
        if (Settings.Music == 1) {
            StopMusic();
            Settings.Music = 0;
        } else {
            StartMusic();
            Settings.Music = 1;
        }
    }
    // Flips Sounds from 0 to 1 and from 1 to 0.
    if (platform::KeyReleased(sc::kN) && musicKeys) Settings.Sounds = 1 - Settings.Sounds;
    if (platform::KeyReleased(sc::kEscape)) HandleEscape();
    // Plus and minus act while held, one step per frame, so at 60 frames a second a held key moves
    // the volume about 60 steps a second; the bounds keep MusicVolume within 0..100.
    if (platform::KeyHeld(sc::kKeypadPlus) && Settings.MusicVolume < 100) {
        Settings.MusicVolume += 1;
        SetMusicVolume();
    }
    if (platform::KeyHeld(sc::kKeypadMinus) && Settings.MusicVolume > 0) {
        Settings.MusicVolume -= 1;
        SetMusicVolume();
    }
    HandleSteering();
}

void HandleSteering() {
    // The mouse takes over again as soon as it moves.
    if (platform::MouseMoved()) {
        Shell.KeyboardSteers = false;
        HideFocus();
    }
    // Controllers are examined before PadPresses is read below.
    platform::ExamineControllers();
    // Keys act in the order they were typed, even several within one frame.
    const bool shift = platform::KeyHeld(sc::kLeftShift) || platform::KeyHeld(sc::kRightShift);
    // Example: Down, Down and Enter typed within one frame give two Down moves, then a Confirm.
    for (int i = 0; i < platform::KeyPressCount(); ++i) {
        switch (platform::KeyPressAt(i)) {
            case sc::kUp:
            case sc::kW:
                Navigate(Nav::Up);
                break;
            case sc::kDown:
            case sc::kS:
                Navigate(Nav::Down);
                break;
            case sc::kLeft:
            case sc::kA:
                Navigate(Nav::Left);
                break;
            case sc::kRight:
            case sc::kD:
                Navigate(Nav::Right);
                break;
            case sc::kTab:
                Navigate(shift ? Nav::Previous : Nav::Next);
                break;
            case sc::kEnter:
            case sc::kKeypadEnter:
            case sc::kSpace:
                Navigate(Nav::Confirm);
                break;
            default:
                break;
        }
    }
    using platform::PadInput;
    using platform::PadPresses;
    // Each press counted this frame navigates once, grouped by input in this table's order rather
    // than in the order the buttons were pressed.
    const struct {
        Nav nav;
        PadInput pad;
    } padSteps[] = {
        {Nav::Up, PadInput::Up},           {Nav::Down, PadInput::Down},
        {Nav::Left, PadInput::Left},       {Nav::Right, PadInput::Right},
        {Nav::Confirm, PadInput::Confirm},
    };
    for (const auto& step : padSteps)
        for (int i = 0; i < PadPresses(step.pad); ++i)
            Navigate(step.nav);
    // A controller's B is Escape; its Start opens the in-game menu during play.
    for (int i = 0; i < PadPresses(PadInput::Back); ++i)
        HandleEscape();
    // Menu calls HandleEscape once however often it was pressed, and only while Playing; elsewhere
    // it does nothing.
    if (PadPresses(PadInput::Menu) > 0 && Shell.ScreenState == Screen::Playing) HandleEscape();
}
