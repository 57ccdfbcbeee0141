// Sprites: pictures held by the layer, drawn onto the screen. Each keeps its natural
// pixels; ZoomSprite sets the size it is drawn at (downscaled smoothly, alpha kept).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/types.h"

namespace platform {

namespace internal {
struct Picture;
}

// A PNG's pixels decoded ahead of the sprite made from them.
class DecodedPng {
  public:
    DecodedPng();
    DecodedPng(DecodedPng&& other) noexcept;
    DecodedPng& operator=(DecodedPng&& other) noexcept;
    ~DecodedPng();
    bool Decoded() const;  // false: the PNG was damaged

  private:
    friend DecodedPng DecodePngPixels(const void*, size_t);
    friend SpriteId CreateSpriteFromPng(SpriteId, DecodedPng&&);
    friend SpriteId CreatePackedSpriteFromPng(SpriteId, std::string, DecodedPng&&);
    std::unique_ptr<internal::Picture> picture_;
};
// Needs no screen and is safe on any thread, so pictures can be decoded while the game's
// thread makes sprites of the ones before.
DecodedPng DecodePngPixels(const void* data, size_t size);

// Each creator takes a fixed number or kNewSprite, replaces any sprite of that number
// and returns the number used, or kNoSprite on failure.
SpriteId CreateSpriteFromPng(SpriteId id, const void* data, size_t size);
SpriteId CreateSpriteFromPng(SpriteId id, DecodedPng&& decoded);
SpriteId CreateSprite(SpriteId id, int width, int height);  // fully transparent
SpriteId CopySprite(SpriteId from, SpriteId to);            // pixels, alpha and zoom
// A sprite kept as its PNG only, for a picture that is a source of copies and never shown
// itself: it has its size, and each copy is decoded afresh (the first takes the pixels its
// creation decoded).
SpriteId CreatePackedSpriteFromPng(SpriteId id, const void* data, size_t size);
SpriteId CreatePackedSpriteFromPng(SpriteId id, std::string png, DecodedPng&& decoded);
// Starts decoding a packed sprite's next copy on another thread, for the copy to take.
void DecodeCopyAhead(SpriteId id);
// True once that copy is decoded: taking it then costs no decoding.
bool CopyDecodedAhead(SpriteId id);
// The pixels of an off-screen image become the sprite's, as drawing the image onto a
// transparent sprite of its size would leave them; the image is gone.
SpriteId CreateSpriteFromImage(SpriteId id, ImageId image);
void FreeSprite(SpriteId id);
bool SpriteExists(SpriteId id);

// Sets the drawn size; ZoomSprite(id, -1, -1) returns to the natural size.
void ZoomSprite(SpriteId id, int width, int height);
int SpriteWidth(SpriteId id);  // current (zoomed) size; 0 for no sprite
int SpriteHeight(SpriteId id);
int SpriteNaturalWidth(SpriteId id);  // the picture's own size; 0 for no sprite
int SpriteNaturalHeight(SpriteId id);

// Draws, opaque, only the part of a screen-sized sprite that covers the given screen
// rectangle (a canvas put back where something changed).
void DisplaySpriteArea(SpriteId id, int x, int y, int width, int height);

// The calls below are hints: each tells the layer what only the game knows, what it will do
// with a picture later, so that memory is held or time spent where it pays.
// Makes the picture the sprite is drawn with now, at its zoomed size, rather than at its
// first drawing: a frame that shows it for the first time then costs no more than others.
// For a sprite whose pixels stay (one let go of is made at once anyway): only the game knows
// that it is about to be shown.
void PrepareSprite(SpriteId id);
// PrepareSprite a step a call, for a picture made while nothing waits for it: each call
// resizes a band of the zoomed size (about 64 thousand pixels), and the last one makes the
// picture, the very one PrepareSprite makes. True once it is made (or there is none to make).
bool PrepareSpriteInSteps(SpriteId id);
// Makes ahead the picture for a size the sprite will be zoomed to: the frame that zooms
// it there then costs no more than others. Kept until that zoom, or a change of pixels.
// Only the game knows the sizes to come (the intro's shrinking logo).
void PrepareSpriteSize(SpriteId id, int width, int height);
// Pictures come and go in large blocks while loading and building; the allocator keeps
// what was freed for later. This gives it back to the system, once such work is done.
void GiveBackFreedMemory();
// For a picture that is only ever shown as it is from now on, which only the game knows: the
// picture it is drawn with is made now (as runs or a texture, as the layer chooses), and
// its natural pixels go. It can still be drawn, but no longer drawn on, copied, zoomed or
// read.
void ReleaseSpritePixels(SpriteId id);
// For a picture drawn blended at full intensity (the veil over the board, a button's strip):
// where the window takes blends straight onto it, it is kept at its size as runs of its
// pixels, a stretch of equal ones as one (a few MB where a texture holds 32 at 3840 x 2160),
// made when first drawn or prepared. Elsewhere, drawn on a canvas or at a lower intensity,
// it is a texture as any other, made from its pixels or its runs when first drawn, or
// prepared where its pixels are released. A hint: runs pay only for a picture never drawn
// at a lower intensity or onto a canvas (there they are made a texture after all), and
// only the game knows how it will draw a picture.
void KeepSpriteAsRuns(SpriteId id);
// A picture the game does not show for a while (the board's background, during the title
// intro): only its PNG is held until it is made at width x height, when first drawn, or as
// soon as MakeSpriteSoon has decoded it; the same pixels as CreateSpriteFromImage of that
// PNG resized to that size. Then it is kept as any other.
SpriteId CreateSpriteMadeLater(SpriteId id, std::string png, int width, int height);
// Starts decoding such a picture on another thread; the flip after that is done makes it.
void MakeSpriteSoon(SpriteId id);
// For a picture drawn once and then only kept on screen (the studio logo), whose pixels
// were let go: once a frame showing it is presented on a screen that keeps its frames, its
// drawn picture goes too. Should it be drawn again, it is made again from `png`, at the
// size it had, the same pixels as before. Only the game knows that the picture is not to be
// drawn again soon, and the layer holds no PNG of its own.
void ShedSpriteOnceShown(SpriteId id, std::string png);

// Draws onto the back buffer. Opaque ignores the alpha channel; transparent blends with
// per-pixel alpha scaled by intensity 0..255. A missing sprite draws nothing.
void DisplaySprite(SpriteId id, int x, int y);
void DisplayTransparentSprite(SpriteId id, int x, int y, int intensity = 255);

// A canvas is a sprite the screen draws into: a picture composed from other sprites once
// and then shown with one copy per frame. Its pixels live only with the screen, so it
// cannot be drawn on with text, copied or zoomed, and CanvasGeneration changes whenever
// the screen may have lost them. kNoSprite when the screen cannot make one.
SpriteId CreateCanvas(SpriteId id, int width, int height);
// Clears the canvas to black and sends DisplaySprite and DisplayTransparentSprite into
// it until EndCanvas.
bool BeginCanvas(SpriteId id);
// The same for a part of the canvas only: that rectangle is cleared to black and drawing
// is clipped to it; the rest of the canvas keeps its pixels.
bool BeginCanvasArea(SpriteId id, int x, int y, int width, int height);
void EndCanvas();
int CanvasGeneration();

// Copies the whole back buffer (the frame drawn so far) into sprite id.
SpriteId GrabScreen(SpriteId id);
bool SaveSpriteAsBmp(SpriteId id, const std::string& path);

// Pixel read-back for tests and tools: 0xAARRGGBB of the natural-size pixel.
uint32_t SpritePixel(SpriteId id, int x, int y);

}  // namespace platform
