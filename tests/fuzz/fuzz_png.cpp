// Fuzzes the PNG decoder the sprites and images use, and the resampler behind zooming.
#include <cstddef>
#include <cstdint>

#include "platform/platform_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::internal::Picture picture;
    if (!platform::internal::DecodePng(data, size, picture)) return 0;
    // Pictures are shown at other sizes: shrink and grow what decoded, a little.
    if (picture.width > 0 && picture.height > 0 && picture.width <= 512 && picture.height <= 512) {
        platform::internal::Resample(picture, picture.width / 3 + 1, picture.height / 2 + 1, true);
        platform::internal::Resample(picture, picture.width + 7, picture.height + 3, true);
    }
    return 0;
}
