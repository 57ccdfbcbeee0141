// Off-screen images: decoded pictures held by handle until they are drawn onto a sprite.
#include "platform/image.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/platform_internal.h"

namespace platform {

namespace {

constexpr int kMaxSide = 16384;
// Start-up makes an image on a thread of its own while the game's thread goes on, so the
// table is shared; each image is worked on by one thread at a time. A thread holds the
// picture it works on, so a close of the layer that empties the table meanwhile (a quit
// during loading) leaves it whole until that thread is done with it.
std::mutex imagesLock;
std::unordered_map<ImageId, std::shared_ptr<internal::Picture>> images;
ImageId nextImage = 1;

std::shared_ptr<internal::Picture> Find(ImageId image) {
    std::lock_guard lock(imagesLock);
    auto found = images.find(image);
    return found == images.end() ? nullptr : found->second;
}

}  // namespace

namespace internal {
std::shared_ptr<const Picture> ImagePicture(ImageId image) {
    return Find(image);
}
bool TakeImagePicture(ImageId image, Picture& out) {
    std::lock_guard lock(imagesLock);
    auto found = images.find(image);
    if (found == images.end()) return false;
    out = std::move(*found->second);
    images.erase(found);
    return true;
}
void DestroyAllImages() {
    std::lock_guard lock(imagesLock);
    images.clear();
}
}  // namespace internal

ImageId DecodePngImage(const void* data, size_t size) {
    internal::Picture picture;
    if (!internal::DecodePng(data, size, picture)) return 0;
    std::lock_guard lock(imagesLock);
    ImageId id = nextImage++;
    images[id] = std::make_shared<internal::Picture>(std::move(picture));
    return id;
}

int ImageWidth(ImageId image) {
    const std::shared_ptr<internal::Picture> picture = Find(image);
    return picture ? picture->width : 0;
}

int ImageHeight(ImageId image) {
    const std::shared_ptr<internal::Picture> picture = Find(image);
    return picture ? picture->height : 0;
}

bool ResizeImage(ImageId image, int width, int height) {
    const std::shared_ptr<internal::Picture> picture = Find(image);
    if (!picture || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    *picture = internal::Resample(*picture, width, height, true);
    return true;
}

void FreeImage(ImageId image) {
    std::lock_guard lock(imagesLock);
    images.erase(image);
}

}  // namespace platform
