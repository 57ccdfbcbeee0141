// Reading Windows cursor files (.cur): the icon directory with its hot spot, and a PNG or
// BMP image inside. Private to src/platform.
#pragma once

#include <cstddef>

#include "platform/platform_internal.h"

namespace platform::internal {

struct CursorImage {
    Picture picture;
    int hotX = 0;
    int hotY = 0;
};

// Takes the largest image of the file; false for anything malformed or truncated. Its
// pixels have straight alpha, as the file stores them.
bool DecodeCursorFile(const void* data, size_t size, CursorImage& out);

// The pixels a video driver's cursor wants: X takes a cursor's pixels with their colour
// already multiplied by alpha, and SDL's X11 driver passes them on as they are (a straight
// light edge would come out brighter than white, wrapped to a saturated fringe); the other
// drivers take straight alpha.
void MakeCursorPixelsFor(const char* videoDriver, Picture& picture);

}  // namespace platform::internal
