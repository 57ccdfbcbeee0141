// Where the game keeps the player's files: the per-user folder and folder creation.
#pragma once

#include <string>

// The per-user folder for `relative` (such as "wendlow game studio/Tandrel"), with a
// trailing '/': the application-data folder, else the home folder, else empty.
std::string UserFolder(const std::string& relative);
// Creates a folder and every missing parent; true when every creation it tried worked.
bool CreatePath(const std::string& path);
