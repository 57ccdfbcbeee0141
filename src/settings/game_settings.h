// The player's settings: the saved values the game runs with (and the preferences file
// stores) and the edited copies the settings panel changes until the player confirms.
#pragma once

#include <cstdint>
#include <string>

// The three display modes a GameScreen value names.
enum ScreenModeValue : int32_t {
    Fullscreen = 0,
    Windowed = 1,
    Borderless = 2,
};

struct GameSettings {
    std::string Language;
    int32_t Music = 1;
    int32_t Sounds = 1;
    int32_t GameScreen = 2;  // ScreenMode: 0 full screen, 1 windowed, 2 borderless
    int32_t Resolution = 1;  // index into ResolutionList, windowed mode only
    int32_t MusicVolume = 100;

    std::string EditLanguage;
    int32_t EditMusic = 1;
    int32_t EditSounds = 1;
    int32_t EditGameScreen = 2;
    int32_t EditResolution = 1;
};
extern GameSettings Settings;
// The defaults, saved and edited alike.
void ResetGameSettings();

// Copies the saved values into the edited ones (start-up and opening the settings panel).
void CopySavedToEdited(GameSettings& settings);

// Whether applying the edited settings must reopen the screen: a new mode, or a new size
// for a window that stays a window. (Outside windowed mode the size is the desktop's.)
bool ScreenRebuildNeeded(const GameSettings& settings);
