// Preferences: group "Info" (never read back) and group "Settings".
#include "settings/preferences.h"

#include "base/identity.h"
#include "base/paths.h"
#include "platform/system.h"
#include "settings/game_settings.h"
#include "settings/key_value_file.h"
#include "settings/resolutions.h"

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
    // (A switch of 2 would also never turn off with its key, which flips 1 and 0.)
    const GameSettings defaults;
    auto outside = [](int32_t value, int32_t low, int32_t high) {
        return value < low || value > high;
    };
    if (outside(Settings.Music, 0, 1)) Settings.Music = defaults.Music;
    if (outside(Settings.Sounds, 0, 1)) Settings.Sounds = defaults.Sounds;
    if (outside(Settings.GameScreen, 0, 2)) Settings.GameScreen = defaults.GameScreen;
    if (outside(Settings.Resolution, 0, kResolutionLastIndex)) {
        Settings.Resolution = defaults.Resolution;
    }
    if (outside(Settings.MusicVolume, 0, 100)) Settings.MusicVolume = defaults.MusicVolume;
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

PreferencesSource SettlePreferences(bool gameDirWritable) {
    const bool beside = LoadPreferences(Paths.GameDir);
    if (beside && gameDirWritable) {
        Paths.SaveTo = Paths.GameDir;
        return PreferencesSource::BesideGame;
    }
    if (!platform::DirectoryExists(Paths.UserDir)) CreatePath(Paths.UserDir);
    Paths.SaveTo = Paths.UserDir;
    // The player's own saved choices win over the file beside a read-only game, or every
    // start would bring back what it says and the changes saved here would be lost.
    if (LoadPreferences(Paths.UserDir)) return PreferencesSource::UserFolder;
    return beside ? PreferencesSource::BesideGame : PreferencesSource::None;
}
