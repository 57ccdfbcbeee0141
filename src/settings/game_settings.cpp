// Saved and edited settings.
#include "settings/game_settings.h"

GameSettings Settings;

void ResetGameSettings() {
    // Assigning a fresh GameSettings restores every member default, and the copy then makes the
    // edited values match the saved ones.
    Settings = GameSettings{};
    CopySavedToEdited(Settings);
}

void CopySavedToEdited(GameSettings& s) {
    s.EditLanguage = s.Language;
    s.EditMusic = s.Music;
    s.EditSounds = s.Sounds;
    s.EditGameScreen = s.GameScreen;
    s.EditResolution = s.Resolution;
}

bool ScreenRebuildNeeded(const GameSettings& s) {
    if (s.EditGameScreen != s.GameScreen) return true;
    // The size matters only for a window: borderless to borderless with another Resolution needs
    // no rebuild.
    return s.GameScreen == Windowed && s.EditResolution != s.Resolution;
}
