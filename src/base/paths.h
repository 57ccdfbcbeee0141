// Where the game keeps its files: the game folder, the per-user folder, the folder it
// saves to, and folder creation.
#pragma once

#include <string>

// Where the game reads and writes its files; each ends with '/'.
struct GamePaths {
    std::string GameDir;
    std::string UserDir;
    std::string SaveTo;
};
extern GamePaths Paths;
void ResetPaths();

// The per-user folder for `relative` (such as "wendlow game studio/Tandrel"), with a
// trailing '/': the application-data folder, else the home folder, else empty.
std::string UserFolder(const std::string& relative);
// Creates a folder and every missing parent; true when every creation it tried worked.
bool CreatePath(const std::string& path);
