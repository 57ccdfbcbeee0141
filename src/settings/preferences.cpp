// Preferences: group "Info" (never read back) and group "Settings".
#include "settings/preferences.h"

#include "platform/system.h"
#include "settings/game_settings.h"
#include "settings/key_value_file.h"
#include "shell/global_state.h"

bool LoadPreferences(const std::string& folder) {
    if (!OpenKeyValueFile(folder + kPreferencesFile)) return false;
    SelectGroup("Settings");
    Settings.Language = ReadString("Language", "");
    Settings.Music = ReadInteger("Music", 1);
    Settings.GameScreen = ReadInteger("GameScreen", Settings.GameScreen);
    Settings.Resolution = ReadInteger("Resolution", 1);
    Settings.Sounds = ReadInteger("Sounds", 1);
    Settings.MusicVolume = ReadInteger("MusicVolume", 100);
    CloseKeyValueFile();
    // A hand-edited file may hold values the game has no use for: fall back to defaults
    // rather than open no screen at all or index past the window sizes.
    if (Settings.GameScreen < 0 || Settings.GameScreen > 2) Settings.GameScreen = 2;
    if (Settings.Resolution < 0 || Settings.Resolution > kResolutionLastIndex) {
        Settings.Resolution = 1;
    }
    if (Settings.MusicVolume < 0) Settings.MusicVolume = 0;
    if (Settings.MusicVolume > 100) Settings.MusicVolume = 100;
    return true;
}

bool SavePreferences(const std::string& folder) {
    if (!CreateKeyValueFile(folder + kPreferencesFile)) return false;
    WriteComment("Tandrel Preferences");
    SelectGroup("Info");
    WriteString("Title", kGameTitle);
    WriteString("Version", kGameVersion);
    WriteString("Family", kGameFamily);
    WriteString("Path", platform::ProgramPath());
    SelectGroup("Settings");
    WriteString("Language", Settings.Language);
    WriteInteger("Music", Settings.Music);
    WriteInteger("GameScreen", Settings.GameScreen);
    WriteInteger("Resolution", Settings.Resolution);
    WriteInteger("Sounds", Settings.Sounds);
    WriteInteger("MusicVolume", Settings.MusicVolume);
    return CloseKeyValueFile();
}
