// Drawing onto the window and onto canvases. On the software renderer the game blends onto
// the window's pixels itself, with the very arithmetic of SDL's own routines.
#include <algorithm>

#include "platform/compositor.h"
#include "platform/sprite.h"
#include "platform/testing.h"

namespace platform {

using internal::Find;
using internal::Form;
using internal::Picture;
using internal::screen;
using internal::Sprite;

namespace internal {

namespace {
// Where draws onto the window go: all of it, or the changed part of a frame.
SDL_Rect windowClip{0, 0, 0, 0};
bool clipping = false;
}  // namespace

SDL_Surface* WindowTakingBlends() {
    if (drawingOnCanvas || !screen.software || !screen.window ||
        screen.outputWidth != screen.width || screen.outputHeight != screen.height)
        return nullptr;
    SDL_Surface* target = SDL_GetWindowSurface(screen.window);
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
    return target;
}

void ClipWindowDraws(const SDL_Rect* area) {
    clipping = area != nullptr;
    if (area) windowClip = *area;
}

namespace {

// The software renderer blends a picture at a lowered intensity with a slow general
// routine (a fading card cost more than a whole frame), and at full intensity it works
// through every pixel, the transparent and opaque ones too; where it draws straight onto
// the window's pixels, the same arithmetic is done here on them instead.

bool BlendOntoScreen(const Sprite& sprite, SDL_Texture* texture, int x, int y, int intensity) {
    SDL_Surface* target = sprite.opaque ? nullptr : WindowTakingBlends();
    if (!target) return false;
    const SDL_Rect whole{x, y, sprite.Width(), sprite.Height()};
    const SDL_Rect window = clipping ? windowClip : SDL_Rect{0, 0, target->w, target->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&whole, &window, &area)) return true;  // nothing on screen
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(screen.renderer);  // what was drawn before lies under it
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int row = 0; row < area.h; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const char*>(pixels) +
                                                             (area.y - y + row) * pitch) +
                           (area.x - x);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<char*>(target->pixels) +
                                               (area.y + row) * target->pitch) +
                   area.x;
        if (intensity < 255)
            internal::BlendAtIntensity(from, to, area.w, intensity);
        else
            internal::BlendLikeRenderer(from, to, area.w);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_UnlockTexture(texture);
    return true;
}

// Runs blended straight onto the window, as BlendOntoScreen blends a texture at full
// intensity; false where the window does not take blends.
bool BlendRunsOntoScreen(const internal::RunPicture& runs, int x, int y) {
    SDL_Surface* target = WindowTakingBlends();
    if (!target) return false;
    const SDL_Rect whole{x, y, runs.width, runs.height};
    const SDL_Rect window = clipping ? windowClip : SDL_Rect{0, 0, target->w, target->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&whole, &window, &area)) return true;  // nothing on screen
    SDL_RenderFlush(screen.renderer);  // what was drawn before lies under it
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int row = 0; row < area.h; ++row) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<char*>(target->pixels) +
                                               (area.y + row) * target->pitch) +
                   area.x;
        internal::BlendRunsRow(runs, area.y - y + row, area.x - x, area.w, to);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

}  // namespace

void Draw(SpriteId id, int x, int y, int intensity, bool blend) {
    Sprite* sprite = Find(id);
    if (!sprite || intensity <= 0) return;
    if (blend && intensity >= 255 && !drawingOnCanvas) {
        if (const internal::RunPicture* runs = RunsFor(*sprite)) {
            internal::PrepareBackBuffer(false);
            if (BlendRunsOntoScreen(*runs, x, y)) return;
        }
    }
    SDL_Texture* texture = TextureFor(*sprite);
    if (!texture) return;
    intensity = std::min(intensity, 255);
    // A fully opaque sprite at full intensity looks the same copied as blended, and the
    // copy is much cheaper in the software renderer.
    bool needsBlend = blend && (!sprite->opaque || intensity < 255);
    SDL_SetTextureBlendMode(texture, needsBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(needsBlend ? intensity : 255));
    SDL_Rect target{x, y, sprite->Width(), sprite->Height()};
    // Copied without blending, the sprite replaces everything under it.
    if (!drawingOnCanvas)
        internal::PrepareBackBuffer(!needsBlend && x <= 0 && y <= 0 &&
                                    int64_t{x} + target.w >= screen.width &&
                                    int64_t{y} + target.h >= screen.height);
    if (needsBlend && BlendOntoScreen(*sprite, texture, x, y, intensity)) return;
    if (!needsBlend || intensity < 255 || SDL_RectEmpty(&sprite->core)) {
        SDL_RenderCopy(screen.renderer, texture, nullptr, &target);
        return;
    }
    // Elsewhere (a canvas, another renderer) blended only around its opaque core, which is
    // copied: the same pixels, at a fraction of the renderer's cost for a large panel.
    const SDL_Rect& c = sprite->core;
    const SDL_Rect around[] = {
        {0, 0, target.w, c.y},                           // above
        {0, c.y + c.h, target.w, target.h - c.y - c.h},  // below
        {0, c.y, c.x, c.h},                              // left
        {c.x + c.w, c.y, target.w - c.x - c.w, c.h},     // right
    };
    for (const SDL_Rect& part : around) {
        if (SDL_RectEmpty(&part)) continue;
        const SDL_Rect to{x + part.x, y + part.y, part.w, part.h};
        SDL_RenderCopy(screen.renderer, texture, &part, &to);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect to{x + c.x, y + c.y, c.w, c.h};
    SDL_RenderCopy(screen.renderer, texture, &c, &to);
}

void DrawPart(SpriteId id, int x, int y, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite) return;
    SDL_Texture* texture = TextureFor(*sprite);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
    // Only the part on the picture: SDL would stretch a clipped source over the whole area.
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const SDL_Rect whole{0, 0, textureWidth, textureHeight};
    const SDL_Rect asked{x, y, width, height};
    SDL_Rect area;
    if (!drawingOnCanvas) internal::PrepareBackBuffer(false);
    if (SDL_IntersectRect(&asked, &whole, &area))
        SDL_RenderCopy(screen.renderer, texture, &area, &area);
}

}  // namespace internal

SpriteId CreateCanvas(SpriteId id, int width, int height) {
    SpriteId slot = internal::Slot(id);
    if (slot == kNoSprite || internal::drawingOnCanvas) return kNoSprite;
    FreeSprite(slot);
    if (!screen.renderer || !internal::SizeAllowed(width, height)) return kNoSprite;
    // In the screen's own format, so blending into the canvas gives the very pixels that
    // blending onto the screen would.
    SDL_Texture* texture = SDL_CreateTexture(screen.renderer, screen.opaqueFormat,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return kNoSprite;
    Sprite& sprite = internal::sprites[slot];
    internal::Touch(sprite);
    sprite.form = Form::Canvas;
    sprite.opaque = true;
    sprite.texture = texture;
    sprite.zoomWidth = width;
    sprite.zoomHeight = height;
    return slot;
}

bool BeginCanvasArea(SpriteId id, int x, int y, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || sprite->form != Form::Canvas || !sprite->texture || internal::drawingOnCanvas)
        return false;
    // Everything put off is made first: from here drawing goes into the canvas.
    internal::DrawPutOff();
    internal::Touch(*sprite);
    if (SDL_SetRenderTarget(screen.renderer, sprite->texture) != 0) return false;
    internal::drawingOnCanvas = true;
    // Every composition starts from black, as every frame on the screen does.
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    if (x <= 0 && y <= 0 && x + width >= sprite->Width() && y + height >= sprite->Height()) {
        SDL_RenderClear(screen.renderer);
    } else {
        const SDL_Rect area{x, y, width, height};
        SDL_RenderSetClipRect(screen.renderer, &area);
        SDL_RenderFillRect(screen.renderer, &area);
    }
    return true;
}

bool BeginCanvas(SpriteId id) {
    Sprite* sprite = Find(id);
    return sprite && BeginCanvasArea(id, 0, 0, sprite->Width(), sprite->Height());
}

void EndCanvas() {
    if (!internal::drawingOnCanvas) return;
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    SDL_SetRenderTarget(screen.renderer, nullptr);
    internal::drawingOnCanvas = false;
}

int CanvasGeneration() {
    return internal::canvasGeneration;
}

SpriteId GrabScreen(SpriteId id) {
    if (!screen.renderer || screen.width <= 0 || screen.height <= 0) return kNoSprite;
    internal::DrawPutOff();
    internal::PrepareBackBuffer(false);
    // Read at the renderer's own size, which differs only on a display that showed the
    // game's screen scaled.
    Picture picture;
    picture.width = screen.outputWidth;
    picture.height = screen.outputHeight;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    bool scaled = picture.width != screen.width || picture.height != screen.height;
    if (scaled) SDL_RenderSetLogicalSize(screen.renderer, 0, 0);
    int read = SDL_RenderReadPixels(screen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                    picture.pixels.data(), picture.width * 4);
    if (scaled) SDL_RenderSetLogicalSize(screen.renderer, screen.width, screen.height);
    if (read != 0) return kNoSprite;
    // The screen has no transparency, whatever the back buffer keeps in its alpha bits.
    for (uint32_t& pixel : picture.pixels)
        pixel |= 0xFF000000u;
    if (scaled) picture = internal::Resample(picture, screen.width, screen.height, true);
    return internal::StoreSprite(id, std::move(picture));
}

namespace testing {
std::vector<uint32_t> ShownFramePixels() {
    if (!screen.renderer || screen.outputWidth <= 0 || screen.outputHeight <= 0) return {};
    // Read as it is, without readying the back buffer for a new frame.
    std::vector<uint32_t> pixels(static_cast<size_t>(screen.outputWidth) * screen.outputHeight);
    if (SDL_RenderReadPixels(screen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             screen.outputWidth * 4) != 0)
        return {};
    return pixels;
}

uint64_t ShownFrameHash() {
    const std::vector<uint32_t> pixels = ShownFramePixels();
    if (pixels.empty()) return 0;
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t pixel : pixels)
        hash = (hash ^ (pixel | 0xFF000000u)) * 1099511628211ull;
    return hash;
}
}  // namespace testing

}  // namespace platform
