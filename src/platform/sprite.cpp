// Sprites as the game sees them: made, copied, zoomed, freed and read back. What each holds
// is the store's (sprite_store.cpp); what a frame shows, the compositor's.
#include "platform/sprite.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "platform/compositor.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace platform {

using internal::Find;
using internal::Form;
using internal::Picture;
using internal::screen;
using internal::Sprite;
using internal::sprites;

DecodedPng::DecodedPng() = default;
DecodedPng::DecodedPng(DecodedPng&& other) noexcept = default;
DecodedPng& DecodedPng::operator=(DecodedPng&& other) noexcept = default;
DecodedPng::~DecodedPng() = default;

bool DecodedPng::Decoded() const {
    return picture_ != nullptr;
}

DecodedPng DecodePngPixels(const void* data, size_t size) {
    DecodedPng decoded;
    auto picture = std::make_unique<Picture>();
    if (internal::DecodePng(data, size, *picture)) decoded.picture_ = std::move(picture);
    return decoded;
}

SpriteId CreateSpriteFromPng(SpriteId id, DecodedPng&& decoded) {
    if (!decoded.Decoded()) {
        // The number is left empty, as after any failed creation.
        if (id >= 0) FreeSprite(id);
        return kNoSprite;
    }
    return internal::StoreSprite(id, std::move(*std::exchange(decoded.picture_, nullptr)));
}

SpriteId CreateSpriteFromPng(SpriteId id, const void* data, size_t size) {
    return CreateSpriteFromPng(id, DecodePngPixels(data, size));
}

SpriteId CreatePackedSpriteFromPng(SpriteId id, std::string png, DecodedPng&& decoded) {
    const SpriteId slot = CreateSpriteFromPng(id, std::move(decoded));
    Sprite* sprite = Find(slot);
    if (!sprite) return kNoSprite;
    sprite->form = Form::Packed;
    sprite->png = std::move(png);
    // The pixels just decoded become the first copy's, which then needs no decoding.
    std::promise<Picture> first;
    sprite->nextCopy = first.get_future();
    Picture sizeOnly{sprite->picture.width, sprite->picture.height, {}};
    first.set_value(std::exchange(sprite->picture, std::move(sizeOnly)));
    return slot;
}

SpriteId CreatePackedSpriteFromPng(SpriteId id, const void* data, size_t size) {
    return CreatePackedSpriteFromPng(id, std::string(static_cast<const char*>(data), size),
                                     DecodePngPixels(data, size));
}

void DecodeCopyAhead(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite || sprite->form != Form::Packed || sprite->nextCopy.valid()) return;
    // The thread has its own copy of the PNG: the sprite may move or go meanwhile.
    sprite->nextCopy = std::async(std::launch::async, [png = sprite->png] {
        Picture picture;
        if (!internal::DecodePng(png.data(), png.size(), picture)) picture = Picture{};
        return picture;
    });
}

bool CopyDecodedAhead(SpriteId id) {
    const Sprite* sprite = Find(id);
    return sprite && sprite->nextCopy.valid() &&
           sprite->nextCopy.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SpriteId CreateSpriteFromImage(SpriteId id, ImageId image) {
    Picture picture;
    if (!internal::TakeImagePicture(image, picture)) {
        if (id >= 0) FreeSprite(id);  // left empty, as after any failed creation
        return kNoSprite;
    }
    // Drawn over transparency, a fully transparent pixel keeps no colour.
    for (uint32_t& pixel : picture.pixels)
        if ((pixel >> 24) == 0) pixel = 0;
    return internal::StoreSprite(id, std::move(picture));
}

SpriteId CreateSprite(SpriteId id, int width, int height) {
    if (!internal::SizeAllowed(width, height)) {
        if (id >= 0) FreeSprite(id);  // left empty, as after any failed creation
        return kNoSprite;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0u);
    return internal::StoreSprite(id, std::move(picture));
}

SpriteId CopySprite(SpriteId from, SpriteId to) {
    Sprite* source = Find(from);
    if (!source || (!source->PixelsHeld() && source->form != Form::Packed)) return kNoSprite;
    if (from == to) return to;
    Picture copy;
    if (source->form != Form::Packed) {
        copy = source->picture;
    } else if (source->nextCopy.valid()) {
        copy = source->nextCopy.get();
        if (copy.Empty()) return kNoSprite;
    } else if (!internal::DecodePng(source->png.data(), source->png.size(), copy)) {
        return kNoSprite;
    }
    int zoomWidth = source->zoomWidth, zoomHeight = source->zoomHeight;
    SpriteId slot = internal::StoreSprite(to, std::move(copy));
    if (Sprite* target = Find(slot)) {
        target->zoomWidth = zoomWidth;
        target->zoomHeight = zoomHeight;
    }
    return slot;
}

void FreeSprite(SpriteId id) {
    auto found = sprites.find(id);
    if (found == sprites.end()) return;
    internal::DrawPutOffShowing(id);
    if (found->second.form == Form::Canvas && internal::drawingOnCanvas) EndCanvas();
    found->second.DropTexture();
    found->second.DropAhead();
    if (found->second.form == Form::MadeLater)
        internal::DropReadyLargeBlock();  // nothing waits for it now
    sprites.erase(found);
}

bool SpriteExists(SpriteId id) {
    return Find(id) != nullptr;
}

void ZoomSprite(SpriteId id, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld()) return;
    int newWidth = width < 0 ? -1 : std::min(width, internal::kMaxSide);
    int newHeight = height < 0 ? -1 : std::min(height, internal::kMaxSide);
    if (newWidth == sprite->zoomWidth && newHeight == sprite->zoomHeight) return;
    internal::Changing(id, *sprite);
    sprite->zoomWidth = newWidth;
    sprite->zoomHeight = newHeight;
    sprite->DropTexture();
}

int SpriteWidth(SpriteId id) {
    Sprite* sprite = Find(id);
    return sprite ? sprite->Width() : 0;
}

int SpriteHeight(SpriteId id) {
    Sprite* sprite = Find(id);
    return sprite ? sprite->Height() : 0;
}

int SpriteNaturalWidth(SpriteId id) {
    Sprite* sprite = Find(id);
    return sprite && sprite->form != Form::Canvas ? sprite->picture.width : 0;
}

int SpriteNaturalHeight(SpriteId id) {
    Sprite* sprite = Find(id);
    return sprite && sprite->form != Form::Canvas ? sprite->picture.height : 0;
}

void PrepareSprite(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite) return;
    // One kept as runs is made ahead only where it will be drawn from them, unless its
    // pixels go once it is made: then it is made now either way.
    if (sprite->keptAsRuns && (internal::RunsFor(*sprite) || sprite->form != Form::PixelsUntilMade))
        return;
    internal::TextureFor(*sprite);
}

bool PrepareSpriteInSteps(SpriteId id) {
    constexpr int64_t kPixelsAStep = 64 * 1024;
    Sprite* sprite = Find(id);
    if (!sprite) return true;
    const int width = sprite->Width(), height = sprite->Height();
    // Made already, not resized from its pixels, or drawn from runs: as PrepareSprite does.
    if ((sprite->texture && sprite->textureSmooth == screen.smooth) || !sprite->PixelsHeld() ||
        sprite->keptAsRuns || sprite->runs || !screen.renderer ||
        !internal::SizeAllowed(width, height) ||
        (width == sprite->picture.width && height == sprite->picture.height)) {
        PrepareSprite(id);
        return true;
    }
    auto& r = sprite->resizing;
    if (!r || r->smooth != screen.smooth) {
        r.emplace(Sprite::Resizing{internal::Resizer(sprite->picture.width, sprite->picture.height,
                                                     width, height, screen.smooth),
                                   Picture{}, 0, screen.smooth});
        r->scaled.width = width;
        r->scaled.height = height;
        r->scaled.pixels.resize(static_cast<size_t>(width) * height);
        // The texture's memory is faulted in a page a step too, not all in the last one.
        const size_t bytes = r->scaled.pixels.size() * 4;
        if (bytes >= internal::kLargeBlock) internal::ReadyLargeBlock(bytes);
        return false;
    }
    if (r->rows < height) {
        internal::ReadyLargeBlockBand();
        const int end = static_cast<int>(
            std::min<int64_t>(height, r->rows + std::max<int64_t>(1, kPixelsAStep / width)));
        r->resizer.Rows(sprite->picture, r->rows, end,
                        internal::PixelRows{r->scaled.pixels.data(), width, height,
                                            static_cast<size_t>(width)});
        r->rows = end;
        return false;
    }
    const Picture scaled = std::move(r->scaled);
    sprite->DropTexture();  // and the resizing
    internal::TakeAhead(*sprite);
    if (!sprite->texture) {
        sprite->texture = internal::TextureOf(&scaled, sprite->opaque, sprite->core);
        sprite->textureSmooth = screen.smooth;
    }
    internal::DropReadyLargeBlock();  // not taken (the texture could not be made)
    if (sprite->texture && sprite->form == Form::PixelsUntilMade) sprite->LetGoOfPixels();
    return true;
}

void PrepareSpriteSize(SpriteId id, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld() || !screen.renderer ||
        !internal::SizeAllowed(width, height))
        return;
    for (const Sprite::Ahead& a : sprite->ahead)
        if (a.width == width && a.height == height && a.smooth == screen.smooth) return;
    const Picture scaled = internal::Scaled(*sprite, width, height);
    // Kept as runs where they can be blended straight onto the window.
    if (internal::WindowTakingBlends() && !internal::IsOpaque(scaled)) {
        auto runs = std::make_shared<const internal::RunPicture>(internal::MakeRuns(scaled));
        sprite->ahead.push_back(
            {width, height, screen.smooth, false, {}, nullptr, std::move(runs)});
        return;
    }
    bool opaque = false;
    SDL_Rect core{};
    if (SDL_Texture* texture = internal::TextureOf(&scaled, opaque, core))
        sprite->ahead.push_back({width, height, screen.smooth, opaque, core, texture, nullptr});
}

void GiveBackFreedMemory() {
    GiveBackHeapMemory();
}

void KeepSpriteAsRuns(SpriteId id) {
    if (Sprite* sprite = Find(id)) sprite->keptAsRuns = true;
}

void ShedSpriteOnceShown(SpriteId id, std::string png) {
    Sprite* sprite = Find(id);
    if (!sprite) return;
    if (sprite->form == Form::PixelsUntilMade || sprite->form == Form::Shed) {
        sprite->png = std::move(png);
    } else if (sprite->form == Form::Released) {
        sprite->png = std::move(png);
        sprite->form = Form::Shed;
    }
}

void ReleaseSpritePixels(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld()) return;
    sprite->form = Form::PixelsUntilMade;
    if ((sprite->texture && sprite->textureSmooth == screen.smooth) ||
        (sprite->runs && sprite->runsSmooth == screen.smooth)) {
        sprite->LetGoOfPixels();  // made already: the pixels go now
        return;
    }
    // The pixels are final: what the sprite is drawn with is made now, and they go with it.
    if (sprite->keptAsRuns && internal::RunsFor(*sprite)) return;
    internal::TextureFor(*sprite);
}

bool SaveSpriteAsBmp(SpriteId id, const std::string& path) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld() || path.empty()) return false;
    SDL_Surface* view = internal::SurfaceView(sprite->picture);
    if (!view) return false;
    // Opaque pictures (screenshots) go out as plain 24-bit files every viewer reads.
    SDL_Surface* output = view;
    if (internal::IsOpaque(sprite->picture))
        output = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_BGR24, 0);
    // Written beside the target and renamed over it, so a failed save leaves no torn file.
    std::string sibling = path + ".part";
    bool saved = output && SDL_SaveBMP(output, sibling.c_str()) == 0;
    if (output && output != view) SDL_FreeSurface(output);
    SDL_FreeSurface(view);
    if (saved) saved = RenameOver(sibling, path);
    if (!saved) DeleteFile(sibling);
    return saved;
}

uint32_t SpritePixel(SpriteId id, int x, int y) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld() || x < 0 || y < 0 || x >= sprite->picture.width ||
        y >= sprite->picture.height)
        return 0;
    return sprite->picture.Row(y)[x];
}

namespace testing {
int SpriteCount() {
    return static_cast<int>(sprites.size());
}

int ShedPicturesRemade() {
    return internal::ShedRemadeCount();
}

bool SpriteHoldsDrawnPicture(int sprite) {
    const Sprite* found = Find(sprite);
    return found && found->texture;
}

}  // namespace testing

}  // namespace platform
