// The sprite store: each sprite's picture in one of the forms it can be held in, and the
// picture it is drawn with (a texture, or runs of its pixels), made when first needed.
// Private to src/platform.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform_internal.h"

namespace platform::internal {

// Sides beyond this are refused: no picture of the game comes near it.
constexpr int kMaxSide = 16384;
static_assert(kMaxSide < 0x8000, "a run of pixels counts them in 15 bits");

// What a sprite holds of its picture. Only the first two hold its natural pixels.
enum class Form {
    Pixels,           // its pixels; drawn through a texture or runs made from them
    PixelsUntilMade,  // its pixels until the picture it is drawn with is made: then Released
    Released,         // only the picture it is drawn with; `picture` holds just the size
    Shed,             // Released, and that picture goes once shown: made again from `png`
    MadeLater,        // only `png`, made at its size when first drawn or once decoded
    Packed,           // only `png`, a source of copies that is never shown itself
    Canvas,           // a render target: its pixels live only with the screen
};

struct Sprite {
    Form form = Form::Pixels;
    Picture picture;
    int zoomWidth = -1;  // -1: natural size
    int zoomHeight = -1;
    // Packed, MadeLater and Shed: the PNG it is made from. PixelsUntilMade: the PNG it is
    // shed to once released.
    std::string png;
    SDL_Texture* texture = nullptr;
    bool textureSmooth = true;
    bool opaque = false;  // every pixel of the texture is fully opaque
    SDL_Rect core{};      // else a part of it that is, perhaps empty
    // MadeLater: its PNG decoded on another thread. Once decoded, an opaque one is resized
    // into `making` a band of rows at each flip, so that no frame carries the whole of it
    // (about 40 ms at 3840 x 2160); it becomes the texture when its last row is made.
    std::future<Picture> decoding;
    SDL_Texture* making = nullptr;
    Picture madeFrom;
    std::optional<Resizer> resizer;
    int madeRows = 0;
    // Packed: its next copy, decoded before it was asked for: the pixels its creation
    // decoded anyway, or a decoding on another thread. Empty pixels when it failed.
    std::future<Picture> nextCopy;
    uint64_t look = 0;  // changes whenever what drawing the sprite shows may change
    // Drawn from these runs, made ahead for its size now, instead of a texture (which is
    // made from them where they cannot be blended straight onto the window).
    std::shared_ptr<const RunPicture> runs;
    bool runsSmooth = true;
    bool keptAsRuns = false;  // made into runs, not a texture, where the window takes blends
    // Textures made ahead for sizes the sprite will be zoomed to, each taken when it is:
    // a texture, or for a picture with transparent parts, where the window takes blends
    // straight onto it, its runs (less than half the memory for a logo).
    struct Ahead {
        int width, height;
        bool smooth, opaque;
        SDL_Rect core;
        SDL_Texture* texture;
        std::shared_ptr<const RunPicture> runs;
    };
    std::vector<Ahead> ahead;
    // Its zoomed size resized a band of rows a call (PrepareSpriteInSteps), until whole.
    struct Resizing {
        Resizer resizer;
        Picture scaled;
        int rows;
        bool smooth;
    };
    std::optional<Resizing> resizing;

    bool PixelsHeld() const { return form == Form::Pixels || form == Form::PixelsUntilMade; }
    // Only what it is drawn with is kept from now on. Cleared is not enough: the memory
    // itself goes.
    void LetGoOfPixels();
    int Width() const { return zoomWidth < 0 ? picture.width : zoomWidth; }
    int Height() const { return zoomHeight < 0 ? picture.height : zoomHeight; }
    void DropTexture();
    void DropAhead();
};

extern std::unordered_map<SpriteId, Sprite> sprites;
extern bool drawingOnCanvas;
extern int canvasGeneration;

Sprite* Find(SpriteId id);
// A sprite's look changes: a frame that draws it differs from one that drew it before.
void Touch(Sprite& sprite);
// The number a creator stores at: `id`, or a new one for kNewSprite; kNoSprite for neither.
SpriteId Slot(SpriteId id);
bool SizeAllowed(int width, int height);
// Pixels made into a texture (opaque ones in the window's own format); null when the screen
// cannot.
SDL_Texture* TextureOf(const Picture* pixels, bool& opaque, SDL_Rect& core);
// The sprite's natural picture resized to width x height.
Picture Scaled(const Sprite& sprite, int width, int height);
// Takes what was made ahead for the sprite's size now, if anything: its texture or its runs.
void TakeAhead(Sprite& sprite);
// The picture the sprite is drawn with at its size now, made if need be; null for none.
SDL_Texture* TextureFor(Sprite& sprite);
// The runs the sprite is drawn from at its size now, if it is drawn from runs.
const RunPicture* RunsFor(Sprite& sprite);
// The picture of a sprite shown once and then only kept on screen goes.
void ShedOnceShown(Sprite& sprite);
// How many shed pictures were made again.
int ShedRemadeCount();

}  // namespace platform::internal
