// The sprite store: what each sprite holds of its picture, and the picture it is drawn with,
// made at its zoomed size when first needed so that drawing it is a plain unscaled copy.
#include "platform/sprite_store.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "platform/compositor.h"
#include "platform/sprite.h"

namespace platform::internal {

namespace {
constexpr SpriteId kFirstHandle = 1000;
SpriteId nextHandle = kFirstHandle;  // never reused, so a stale handle finds nothing
uint64_t nextLook = 1;
int shedRemade = 0;
int decodingsUnderWay = 0;  // sprites made later whose decoding has not been taken
}  // namespace

void Sprite::LetGoOfPixels() {
    form = png.empty() ? Form::Released : Form::Shed;
    decltype(picture.pixels)().swap(picture.pixels);
}

void Sprite::DropTexture() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    runs.reset();
    if (making) SDL_DestroyTexture(making);
    making = nullptr;
    resizing.reset();
}

void Sprite::DropAhead() {
    for (const Ahead& a : ahead)
        if (a.texture) SDL_DestroyTexture(a.texture);
    ahead.clear();
}

std::unordered_map<SpriteId, Sprite> sprites;
bool drawingOnCanvas = false;
int canvasGeneration = 0;

void Touch(Sprite& sprite) {
    sprite.look = nextLook++;
}

Sprite* Find(SpriteId id) {
    auto found = sprites.find(id);
    return found == sprites.end() ? nullptr : &found->second;
}

SpriteId Slot(SpriteId id) {
    if (id == kNewSprite) return nextHandle++;
    if (id >= 0 && id <= kMaxFixedSprite) return id;
    if (id >= kFirstHandle && id < nextHandle) return id;
    return kNoSprite;
}

bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Pixels made into a texture; null when the screen cannot.
SDL_Texture* TextureOf(const Picture* pixels, bool& opaque, SDL_Rect& core) {
    opaque = IsOpaque(*pixels);
    core = opaque ? SDL_Rect{} : OpaqueCore(*pixels);
    // Opaque pixels in 0xFFRRGGBB words read the same as the alpha-free 0x00RRGGBB format.
    Uint32 format = opaque ? screen.opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
    // The software renderer's textures are plain pictures either way; streaming ones can be
    // read back for blending straight onto the window (BlendOntoScreen).
    const int access = screen.software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture =
        SDL_CreateTexture(screen.renderer, format, access, pixels->width, pixels->height);
    if (texture) SDL_UpdateTexture(texture, nullptr, pixels->pixels.data(), pixels->width * 4);
    return texture;
}

// The sprite's picture at width x height.
Picture Scaled(const Sprite& sprite, int width, int height) {
    if (width == sprite.picture.width && height == sprite.picture.height) return sprite.picture;
    return Resample(sprite.picture, width, height, screen.smooth);
}

namespace {

// The picture at width x height made into a texture; null when the screen cannot.
SDL_Texture* MakeTexture(const Sprite& sprite, int width, int height, bool& opaque,
                         SDL_Rect& core) {
    if (width == sprite.picture.width && height == sprite.picture.height)
        return TextureOf(&sprite.picture, opaque, core);
    const Picture scaled = Resample(sprite.picture, width, height, screen.smooth);
    return TextureOf(&scaled, opaque, core);
}

// A decoded PNG resized to the size of the sprite (which holds no pixels) and made its
// texture, as creating it from an image makes it.
void MakeFromDecoded(Sprite& sprite, Picture picture) {
    const int width = sprite.picture.width, height = sprite.picture.height;
    if (picture.width != width || picture.height != height)
        picture = Resample(picture, width, height, true);
    for (uint32_t& pixel : picture.pixels)
        if ((pixel >> 24) == 0) pixel = 0;
    sprite.picture = std::move(picture);
    sprite.texture =
        MakeTexture(sprite, sprite.Width(), sprite.Height(), sprite.opaque, sprite.core);
    sprite.textureSmooth = screen.smooth;
}

// An opaque decoded PNG is resized straight into an opaque texture of the sprite's size,
// a band of rows at a time (MakeRows): the same pixels as MakeFromDecoded, without a second
// screen-size copy of them on the way (32 MB at 3840 x 2160). False, keeping `decoded`,
// where it is not opaque or the screen cannot.
bool StartMakingInBands(Sprite& sprite, Picture& decoded) {
    if (!screen.software || !IsOpaque(decoded)) return false;
    const int width = sprite.picture.width, height = sprite.picture.height;
    sprite.resizer.emplace(decoded.width, decoded.height, width, height, true);
    sprite.making = SDL_CreateTexture(screen.renderer, screen.opaqueFormat,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!sprite.making) {
        sprite.resizer.reset();
        return false;
    }
    sprite.madeFrom = std::move(decoded);
    sprite.madeRows = 0;
    return true;
}

// Done with making: the sprite is kept as any other from now on.
void MadeLater(Sprite& sprite) {
    DropReadyLargeBlock();  // not taken (the texture could not be made)
    sprite.madeFrom = Picture{};
    sprite.resizer.reset();
    decltype(sprite.picture.pixels)().swap(sprite.picture.pixels);
    decltype(sprite.png)().swap(sprite.png);
    sprite.form = Form::Released;
}

// Makes up to `rows` more rows; true once the sprite is made (or could not be).
bool MakeRows(Sprite& sprite, int rows) {
    const int width = sprite.picture.width, height = sprite.picture.height;
    const int end = std::min(height, sprite.madeRows + std::max(rows, 1));
    void* pixels = nullptr;
    int pitch = 0;
    bool opaque = false;
    if (SDL_LockTexture(sprite.making, nullptr, &pixels, &pitch) == 0) {
        const PixelRows texture{static_cast<uint32_t*>(pixels), width, height,
                                static_cast<size_t>(pitch) / 4};
        sprite.resizer->Rows(sprite.madeFrom, sprite.madeRows, end, texture);
        opaque = true;
        for (int y = sprite.madeRows; y < end && opaque; ++y)
            opaque = std::all_of(texture.Row(y), texture.Row(y) + width,
                                 [](uint32_t pixel) { return (pixel >> 24) == 0xFF; });
        SDL_UnlockTexture(sprite.making);
    }
    sprite.madeRows = end;
    if (!opaque) {
        // Blended at its edges after all: made whole, as a picture with transparent parts.
        SDL_DestroyTexture(sprite.making);
        sprite.making = nullptr;
        try {
            MakeFromDecoded(sprite, std::move(sprite.madeFrom));
        } catch (const std::bad_alloc&) {
            // Shows nothing, like a texture the screen could not make.
        }
    } else if (end < height) {
        return false;
    } else {
        sprite.texture = sprite.making;
        sprite.making = nullptr;
        sprite.opaque = true;
        sprite.core = SDL_Rect{};
        sprite.textureSmooth = screen.smooth;
    }
    MadeLater(sprite);
    return true;
}

// A shed picture drawn again, or one made later: decoded and resized to its size as its
// creation did (or would have), so its pixels are the very same; `picture` is its PNG
// decoded already, if it is. A shed one is let go again once shown; one made later is kept.
void RemakeShed(Sprite& sprite, Picture picture = {}) {
    const bool later = sprite.form == Form::MadeLater;
    if (sprite.making) {
        MakeRows(sprite, sprite.picture.height);  // drawn before its last band was made
        return;
    }
    if (!later) ++shedRemade;
    try {
        if (picture.Empty() && sprite.decoding.valid()) picture = sprite.decoding.get();
        bool decoded = !picture.Empty();
        // Not decoded ahead, or that failed (out of memory there): decoded here.
        if (!decoded) decoded = DecodePng(sprite.png.data(), sprite.png.size(), picture);
        if (decoded && later && StartMakingInBands(sprite, picture)) {
            MakeRows(sprite, sprite.picture.height);
            return;
        }
        if (decoded) MakeFromDecoded(sprite, std::move(picture));
    } catch (const std::bad_alloc&) {
        // Drawn while memory ran out: shows nothing, like a texture the screen could not make.
    }
    decltype(sprite.picture.pixels)().swap(sprite.picture.pixels);
    // Tried once: a picture that could not be made again is not decoded at every draw; one
    // made later is kept as any other from now on.
    if (!sprite.texture || later) {
        decltype(sprite.png)().swap(sprite.png);
        sprite.form = Form::Released;
    }
}

}  // namespace

void TakeAhead(Sprite& sprite) {
    for (auto a = sprite.ahead.begin(); a != sprite.ahead.end(); ++a) {
        if (a->width == sprite.Width() && a->height == sprite.Height() &&
            a->smooth == screen.smooth) {
            sprite.texture = a->texture;
            sprite.runs = std::move(a->runs);
            sprite.opaque = a->opaque;
            sprite.core = a->core;
            sprite.textureSmooth = sprite.runsSmooth = a->smooth;
            sprite.ahead.erase(a);
            return;
        }
    }
}

// The runs the sprite is drawn from at its size now, if it is drawn from runs.
const RunPicture* RunsFor(Sprite& sprite) {
    if (!screen.renderer) return nullptr;
    // Released with its runs made: they are all there is to draw it from.
    if (!sprite.PixelsHeld()) return sprite.form == Form::Canvas ? nullptr : sprite.runs.get();
    if (sprite.texture && sprite.textureSmooth == screen.smooth) return nullptr;
    if (!sprite.runs || sprite.runsSmooth != screen.smooth) {
        sprite.DropTexture();
        TakeAhead(sprite);
        if (!sprite.runs && !sprite.texture && sprite.keptAsRuns && WindowTakingBlends() &&
            SizeAllowed(sprite.Width(), sprite.Height())) {
            sprite.runs = std::make_shared<const RunPicture>(
                ResampledRuns(sprite.picture, sprite.Width(), sprite.Height(), screen.smooth));
            sprite.runsSmooth = screen.smooth;
            sprite.opaque = false;
            sprite.core = SDL_Rect{};
        }
        if (sprite.runs && sprite.form == Form::PixelsUntilMade) sprite.LetGoOfPixels();
    }
    return sprite.runs.get();
}

// A sprite drawn from runs, drawn where they cannot be blended straight onto the window:
// made a texture from them, for good.
SDL_Texture* TextureFromRuns(Sprite& sprite) {
    const Picture pixels = ExpandRuns(*sprite.runs);
    sprite.texture = TextureOf(&pixels, sprite.opaque, sprite.core);
    // The runs stay where the screen could not make it: they may be all there is.
    if (!sprite.texture) return nullptr;
    sprite.textureSmooth = sprite.runsSmooth;
    sprite.runs.reset();
    return sprite.texture;
}

SDL_Texture* TextureFor(Sprite& sprite) {
    if (!sprite.PixelsHeld()) {
        if (!sprite.texture && sprite.runs && screen.renderer) return TextureFromRuns(sprite);
        if (!sprite.texture && (sprite.form == Form::Shed || sprite.form == Form::MadeLater) &&
            screen.renderer)
            RemakeShed(sprite);
        return sprite.texture;
    }
    if (!screen.renderer || sprite.Width() <= 0 || sprite.Height() <= 0) return nullptr;
    if (sprite.texture && sprite.textureSmooth == screen.smooth) return sprite.texture;
    if (!sprite.runs || sprite.runsSmooth != screen.smooth) {
        sprite.DropTexture();
        TakeAhead(sprite);
        if (sprite.texture) return sprite.texture;
    }
    if (sprite.runs) return TextureFromRuns(sprite);
    sprite.texture =
        MakeTexture(sprite, sprite.Width(), sprite.Height(), sprite.opaque, sprite.core);
    sprite.textureSmooth = screen.smooth;
    sprite.resizing.reset();
    if (sprite.texture && sprite.form == Form::PixelsUntilMade) sprite.LetGoOfPixels();
    return sprite.texture;
}

Picture* SpritePicture(SpriteId id) {
    Sprite* sprite = internal::Find(id);
    if (!sprite || !sprite->PixelsHeld()) return nullptr;
    // Its pixels may be drawn on from here, and SpriteChanged tells when they were.
    DrawPutOffShowing(id);
    return &sprite->picture;
}

void SpriteChanged(SpriteId id) {
    if (Sprite* sprite = internal::Find(id)) {
        Changing(id, *sprite);
        sprite->DropTexture();
        sprite->DropAhead();
    }
}

void MakeSpritesDecoded() {
    if (decodingsUnderWay == 0 || !screen.renderer) return;
    int underWay = 0;
    for (auto& [id, sprite] : sprites) {
        if (sprite.form != Form::MadeLater) continue;
        if (sprite.making) {
            // A sixteenth of the picture at each flip.
            if (!MakeRows(sprite, (sprite.picture.height + 15) / 16)) ++underWay;
            continue;
        }
        if (!sprite.decoding.valid()) continue;
        // Its texture's memory is faulted in a band per flip first, not all in one frame.
        if (!ReadyLargeBlockBand() ||
            sprite.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++underWay;
            continue;
        }
        Picture picture = sprite.decoding.get();
        try {
            if (!picture.Empty() && StartMakingInBands(sprite, picture)) {
                ++underWay;
                continue;
            }
        } catch (const std::bad_alloc&) {
            // Made whole below, or when first drawn.
        }
        // Not opaque, or no streaming texture: made whole now.
        RemakeShed(sprite, std::move(picture));
    }
    decodingsUnderWay = underWay;
}

SpriteId StoreSprite(SpriteId id, Picture picture) {
    SpriteId slot = Slot(id);
    if (slot == kNoSprite) return kNoSprite;
    if (!SizeAllowed(picture.width, picture.height)) {
        FreeSprite(slot);
        return kNoSprite;
    }
    FreeSprite(slot);
    Sprite& sprite = sprites[slot];
    sprite.picture = std::move(picture);
    Touch(sprite);
    return slot;
}

void ShedOnceShown(Sprite& sprite) {
    // One made later holds its PNG too, but is kept once made (and may be half made).
    if (sprite.form == Form::Shed) sprite.DropTexture();
}

int ShedRemadeCount() {
    return shedRemade;
}

void CanvasesLost() {
    ++canvasGeneration;
}

void DestroyAllSprites() {
    if (drawingOnCanvas && screen.renderer) SDL_SetRenderTarget(screen.renderer, nullptr);
    drawingOnCanvas = false;
    for (auto& [id, sprite] : sprites) {
        sprite.DropTexture();
        sprite.DropAhead();
    }
    sprites.clear();
    DropReadyLargeBlock();
    FrameDrawsForgotten();
    ++canvasGeneration;
}

}  // namespace platform::internal

namespace platform {

using internal::Form;
using internal::Picture;
using internal::Sprite;

// Made-later sprites are created here, beside their making.
SpriteId CreateSpriteMadeLater(SpriteId id, std::string png, int width, int height) {
    Picture size;
    size.width = width;
    size.height = height;
    const SpriteId slot = internal::StoreSprite(id, std::move(size));
    if (Sprite* sprite = internal::Find(slot)) {
        sprite->form = Form::MadeLater;
        sprite->png = std::move(png);
    }
    return slot;
}

void MakeSpriteSoon(SpriteId id) {
    Sprite* sprite = internal::Find(id);
    if (!sprite || sprite->form != Form::MadeLater || sprite->decoding.valid()) return;
    try {
        sprite->decoding = std::async(std::launch::async, [png = sprite->png] {
            Picture picture;
            try {
                if (!internal::DecodePng(png.data(), png.size(), picture)) picture = Picture{};
            } catch (const std::bad_alloc&) {
                picture = Picture{};  // made on the game's thread when drawn, failing there
            }
            return picture;
        });
        ++internal::decodingsUnderWay;
        if (internal::screen.software)
            internal::ReadyLargeBlock(size_t{4} * sprite->picture.width * sprite->picture.height);
    } catch (const std::system_error&) {
        // No thread to be had: made when first drawn.
    }
}

}  // namespace platform
