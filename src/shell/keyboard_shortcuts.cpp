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

std::string ScreenshotPath() {
    return Paths.SaveTo + "Tandrel " +
           platform::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", platform::LocalDateNow()) + ".bmp";
}

bool TakeScreenshot() {
    const bool ok = platform::GrabScreen(kSpriteScreenshot) != platform::kNoSprite &&
                    platform::SaveSpriteAsBmp(kSpriteScreenshot, ScreenshotPath());
    LogResult("Saving screenshot:", ok);
    return ok;
}

void HandleKeyboard() {
    platform::ExamineKeyboard();
    if (platform::KeyReleased(sc::kF2)) TakeScreenshot();
    const bool musicKeys = CurrentScreen().musicKeys;
    if (platform::KeyReleased(sc::kM) && musicKeys) {
        if (Settings.Music == 1) {
            StopMusic();
            Settings.Music = 0;
        } else {
            StartMusic();
            Settings.Music = 1;
        }
    }
    if (platform::KeyReleased(sc::kN) && musicKeys) Settings.Sounds = 1 - Settings.Sounds;
    if (platform::KeyReleased(sc::kEscape)) HandleEscape();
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
    platform::ExamineControllers();
    using platform::PadInput;
    using platform::PadPresses;
    auto presses = [](std::initializer_list<int> keys, PadInput pad) {
        int count = pad == PadInput::Count ? 0 : PadPresses(pad);
        for (int key : keys)
            count += platform::KeyPresses(key);
        return count;
    };
    const bool shift = platform::KeyHeld(sc::kLeftShift) || platform::KeyHeld(sc::kRightShift);
    const struct {
        Nav nav;
        int count;
    } steps[] = {
        {Nav::Up, presses({sc::kUp, sc::kW}, PadInput::Up)},
        {Nav::Down, presses({sc::kDown, sc::kS}, PadInput::Down)},
        {Nav::Left, presses({sc::kLeft, sc::kA}, PadInput::Left)},
        {Nav::Right, presses({sc::kRight, sc::kD}, PadInput::Right)},
        {shift ? Nav::Previous : Nav::Next, presses({sc::kTab}, PadInput::Count)},
        {Nav::Confirm, presses({sc::kEnter, sc::kKeypadEnter, sc::kSpace}, PadInput::Confirm)},
    };
    for (const auto& step : steps)
        for (int i = 0; i < step.count; ++i)
            Navigate(step.nav);
    // A controller's B is Escape; its Start opens the in-game menu during play.
    for (int i = 0; i < PadPresses(PadInput::Back); ++i)
        HandleEscape();
    if (PadPresses(PadInput::Menu) > 0 && Shell.ScreenState == Screen::Playing) HandleEscape();
}
