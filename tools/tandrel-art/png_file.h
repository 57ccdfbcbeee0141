// Writes rendered pictures as small PNGs: opaque pictures without an alpha channel, pictures
// of at most 256 colours as palette images, small pictures at zlib level 9.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Straight (not premultiplied) RGBA, 4 bytes per pixel, rows top to bottom.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

bool WritePng(const std::string& path, const Rgba& image, std::string& error);

}  // namespace art
