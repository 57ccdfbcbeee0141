// Reads the picture list: "# comment" lines, blank lines, and lines of
// "name source width height [emoji]" separated by spaces.
#include "picture_list.h"

#include <fstream>
#include <sstream>

namespace art {

bool ReadPictureList(const std::string& path, std::vector<PictureEntry>& entries,
                     std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        PictureEntry entry;
        if (!(fields >> entry.name) || entry.name[0] == '#') continue;
        std::string width, height;
        fields >> entry.source >> width >> height >> entry.emoji;
        try {
            entry.width = std::stoi(width);
            entry.height = std::stoi(height);
        } catch (...) {
            entry.width = entry.height = 0;
        }
        // Pictures larger than the biggest screen-wide one are a typing mistake.
        if (entry.source.empty() || entry.width <= 0 || entry.height <= 0 || entry.width > 8192 ||
            entry.height > 8192) {
            error =
                path + ":" + std::to_string(lineNumber) + ": expected 'name source width height'";
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

}  // namespace art
