// The list of pictures to render: one line per picture with its file name, SVG source, size
// and, for card faces, the emoji drawn on it. The build reads the same list.
#pragma once

#include <string>
#include <vector>

namespace art {

struct PictureEntry {
    std::string name;    // output file name, e.g. "tile01.png"
    std::string source;  // SVG file, relative to the pictures folder
    int width = 0;
    int height = 0;
    std::string emoji;  // icon name for card faces, empty otherwise
};

// Reads the list; on a malformed line returns false and says why in `error`.
bool ReadPictureList(const std::string& path, std::vector<PictureEntry>& entries,
                     std::string& error);

}  // namespace art
