// The game's own identity, as the window title, the preferences and the run log show it.
#pragma once

inline constexpr const char* kGameTitle = "Tandrel";
inline constexpr const char* kGameVersion = "1.1.0.0";
inline constexpr const char* kGameFamily = "Pirrun";
inline constexpr const char* kUserFolderName = "wendlow game studio/Tandrel";
