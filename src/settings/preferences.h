// The preferences file "Tandrel.prefs": the player's settings, read at start-up and
// written at a normal quit.
#pragma once

#include <string>

inline constexpr const char* kPreferencesFile = "Tandrel.prefs";

// Reads folder + "Tandrel.prefs" into the saved settings; false (nothing changed) when
// the file cannot be opened.
bool LoadPreferences(const std::string& folder);
// Writes the saved settings to folder + "Tandrel.prefs", replacing the old file whole.
bool SavePreferences(const std::string& folder);

// Where the preferences of this run were read from.
enum class PreferencesSource { None, BesideGame, UserFolder };

// Reads the player's preferences and settles Paths.SaveTo, where they, the screenshots and
// the run logs are written. A "Tandrel.prefs" beside the game is read first. When the
// game's folder takes new files it is the one saved to, and the per-user folder is left
// alone. When it does not (an installed game), saving goes to the per-user folder, and a
// file saved there earlier is the one read: the file beside the game only gives the first
// values.
PreferencesSource SettlePreferences(bool gameDirWritable);
