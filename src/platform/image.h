// Off-screen images: decoded pictures that can be resized before they become sprites.
// Decoding, resizing and freeing may run on any thread, one thread per image at a time.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

ImageId DecodePngImage(const void* data, size_t size);  // 0 when it is not a PNG
int ImageWidth(ImageId image);
int ImageHeight(ImageId image);
bool ResizeImage(ImageId image, int width, int height);  // smooth filtering
void FreeImage(ImageId image);

}  // namespace platform
