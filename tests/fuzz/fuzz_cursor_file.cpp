// Fuzzes the reader of Windows cursor files ("Tandrel.pointer").
#include <cstddef>
#include <cstdint>

#include "platform/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::internal::CursorImage image;
    platform::internal::DecodeCursorFile(data, size, image);
    return 0;
}
