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
