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

// Takes the largest image of the file; false for anything malformed or truncated.
bool DecodeCursorFile(const void* data, size_t size, CursorImage& out);

}  // namespace platform::internal
