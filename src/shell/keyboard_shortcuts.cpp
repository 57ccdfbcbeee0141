// Keyboard shortcuts and the F2 screenshot.
#include "shell/keyboard_shortcuts.h"

#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "base/run_log.h"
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
}
