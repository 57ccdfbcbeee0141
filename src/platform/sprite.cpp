// Sprites: natural-size pixels kept on the CPU, drawn through a texture made lazily at
// the zoomed size, so the per-frame work is a plain unscaled copy. A frame that repeats
// the one shown last, draw for draw, is not drawn again.
#include "platform/sprite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/platform_internal.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace platform {

using internal::Picture;
using internal::screen;

namespace {

// Sides beyond this are refused: no picture of the game comes near it.
constexpr int kMaxSide = 16384;
static_assert(kMaxSide < 0x8000, "a run of pixels counts them in 15 bits");
constexpr SpriteId kFirstHandle = 1000;

struct Sprite {
    Picture picture;
    int zoomWidth = -1;  // -1: natural size
    int zoomHeight = -1;
    SDL_Texture* texture = nullptr;
    bool textureSmooth = true;
    bool opaque = false;           // every pixel of the texture is fully opaque
    SDL_Rect core{};               // else a part of it that is, perhaps empty
    bool released = false;         // only the texture is kept; `picture` holds just the size
    bool releaseWhenMade = false;  // the pixels go once the texture is made
    bool canvas = false;           // the texture is a render target and holds the only pixels
    std::string packed;            // kept as its PNG only, a source for copies
    std::string shedFrom;          // released, and its texture goes once shown: its PNG
    // Released before it was ever made: made from `shedFrom` when first drawn, or as soon
    // as `decoding` (its PNG decoded on another thread) is done; then kept.
    bool madeLater = false;
    std::future<Picture> decoding;
    // Once decoded, an opaque one is resized into `making` a band of rows at each flip, so
    // that no frame carries the whole of it (about 40 ms at 3840 x 2160); it becomes the
    // texture when its last row is made.
    SDL_Texture* making = nullptr;
    Picture madeFrom;
    std::optional<internal::Resizer> resizer;
    int madeRows = 0;
    // A packed sprite's next copy, decoded before it was asked for: the pixels its creation
    // decoded anyway, or a decoding on another thread. Empty pixels when it failed.
    std::future<Picture> nextCopy;
    uint64_t look = 0;  // changes whenever what drawing the sprite shows may change
    // Drawn from these runs, made ahead for its size now, instead of a texture (which is
    // made from them where they cannot be blended straight onto the window).
    std::shared_ptr<const internal::RunPicture> runs;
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
        std::shared_ptr<const internal::RunPicture> runs;
    };
    std::vector<Ahead> ahead;
    // Its zoomed size resized a band of rows a call (PrepareSpriteInSteps), until whole.
    struct Resizing {
        internal::Resizer resizer;
        Picture scaled;
        int rows;
        bool smooth;
    };
    std::optional<Resizing> resizing;

    // `picture` holds the pixels (not a canvas, released or packed sprite).
    bool PixelsHeld() const { return !canvas && !released && packed.empty(); }
    // Only what it is drawn with is kept from now on. Cleared is not enough: the memory
    // itself goes.
    void LetGoOfPixels() {
        released = true;
        decltype(picture.pixels)().swap(picture.pixels);
    }
    int Width() const { return zoomWidth < 0 ? picture.width : zoomWidth; }
    int Height() const { return zoomHeight < 0 ? picture.height : zoomHeight; }
    void DropTexture() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        runs.reset();
        if (making) SDL_DestroyTexture(making);
        making = nullptr;
        resizing.reset();
    }
    void DropAhead() {
        for (const Ahead& a : ahead)
            if (a.texture) SDL_DestroyTexture(a.texture);
        ahead.clear();
    }
};

std::unordered_map<SpriteId, Sprite> sprites;
bool drawingOnCanvas = false;
int canvasGeneration = 0;
SpriteId nextHandle = kFirstHandle;  // never reused, so a stale handle finds nothing
uint64_t nextLook = 1;

// One drawing onto the screen, with all that decides its pixels.
struct ScreenDraw {
    SpriteId id;
    uint64_t look;
    int x, y, width, height;  // where it goes; for a part, the part (the same on both)
    int intensity;
    bool blend;
    bool part;
    bool smooth;
    bool operator==(const ScreenDraw&) const = default;
};

// The screen's draws of the frame shown last and of the frame being drawn. While the new
// frame repeats the last one draw for draw, its draws are put off: a frame that turns out
// the same in whole is not drawn, and the screen keeps showing it.
struct FrameDraws {
    std::vector<ScreenDraw> shown, drawing;
    bool shownKnown = false;  // `shown` made the picture on screen, from black
    bool repeating = true;    // every draw so far repeats `shown`; none made yet
    bool whole = true;        // the frame is drawn from black, not on the last frame
    // It stopped repeating `shown` at draw `changedFrom`, and all its draws are put off to
    // the flip, where only the part of the screen the changed ones cover is drawn again.
    bool changing = false;
    size_t changedFrom = 0;
    // Drawn on the frame shown last (not whole): where its draws went, and whether that is
    // all it changed (nothing was drawn before it took the last frame).
    std::vector<SDL_Rect> onLastDrawn;
    bool onLastKnown = false;
};
FrameDraws frame;
int sparedFrames = 0;
int shedRemade = 0;
int decodingsUnderWay = 0;  // sprites made later whose decoding has not been taken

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
    opaque = internal::IsOpaque(*pixels);
    core = opaque ? SDL_Rect{} : internal::OpaqueCore(*pixels);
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
    return internal::Resample(sprite.picture, width, height, screen.smooth);
}

// The picture at width x height made into a texture; null when the screen cannot.
SDL_Texture* MakeTexture(const Sprite& sprite, int width, int height, bool& opaque,
                         SDL_Rect& core) {
    if (width == sprite.picture.width && height == sprite.picture.height)
        return TextureOf(&sprite.picture, opaque, core);
    const Picture scaled = internal::Resample(sprite.picture, width, height, screen.smooth);
    return TextureOf(&scaled, opaque, core);
}

// A decoded PNG resized to the size of the sprite (which holds no pixels) and made its
// texture, as creating it from an image makes it.
void MakeFromDecoded(Sprite& sprite, Picture picture) {
    const int width = sprite.picture.width, height = sprite.picture.height;
    if (picture.width != width || picture.height != height)
        picture = internal::Resample(picture, width, height, true);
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
    if (!screen.software || !internal::IsOpaque(decoded)) return false;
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
    internal::DropReadyLargeBlock();  // not taken (the texture could not be made)
    sprite.madeFrom = Picture{};
    sprite.resizer.reset();
    decltype(sprite.picture.pixels)().swap(sprite.picture.pixels);
    decltype(sprite.shedFrom)().swap(sprite.shedFrom);
    sprite.madeLater = false;
}

// Makes up to `rows` more rows; true once the sprite is made (or could not be).
bool MakeRows(Sprite& sprite, int rows) {
    const int width = sprite.picture.width, height = sprite.picture.height;
    const int end = std::min(height, sprite.madeRows + std::max(rows, 1));
    void* pixels = nullptr;
    int pitch = 0;
    bool opaque = false;
    if (SDL_LockTexture(sprite.making, nullptr, &pixels, &pitch) == 0) {
        const internal::PixelRows texture{static_cast<uint32_t*>(pixels), width, height,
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
    const bool later = sprite.madeLater;
    if (sprite.making) {
        MakeRows(sprite, sprite.picture.height);  // drawn before its last band was made
        return;
    }
    if (!later) ++shedRemade;
    try {
        if (picture.Empty() && sprite.decoding.valid()) picture = sprite.decoding.get();
        bool decoded = !picture.Empty();
        // Not decoded ahead, or that failed (out of memory there): decoded here.
        if (!decoded)
            decoded = internal::DecodePng(sprite.shedFrom.data(), sprite.shedFrom.size(), picture);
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
    if (!sprite.texture || later) decltype(sprite.shedFrom)().swap(sprite.shedFrom);
    sprite.madeLater = false;
}

// Takes what was made ahead for the sprite's size now, if anything: its texture or its runs.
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

SDL_Surface* WindowTakingBlends();

// The runs the sprite is drawn from at its size now, if it is drawn from runs.
const internal::RunPicture* RunsFor(Sprite& sprite) {
    if (!screen.renderer) return nullptr;
    // Released with its runs made: they are all there is to draw it from.
    if (!sprite.PixelsHeld()) return sprite.canvas ? nullptr : sprite.runs.get();
    if (sprite.texture && sprite.textureSmooth == screen.smooth) return nullptr;
    if (!sprite.runs || sprite.runsSmooth != screen.smooth) {
        sprite.DropTexture();
        TakeAhead(sprite);
        if (!sprite.runs && !sprite.texture && sprite.keptAsRuns && WindowTakingBlends() &&
            SizeAllowed(sprite.Width(), sprite.Height())) {
            sprite.runs = std::make_shared<const internal::RunPicture>(internal::ResampledRuns(
                sprite.picture, sprite.Width(), sprite.Height(), screen.smooth));
            sprite.runsSmooth = screen.smooth;
            sprite.opaque = false;
            sprite.core = SDL_Rect{};
        }
        if (sprite.runs && sprite.releaseWhenMade) sprite.LetGoOfPixels();
    }
    return sprite.runs.get();
}

// A sprite drawn from runs, drawn where they cannot be blended straight onto the window:
// made a texture from them, for good.
SDL_Texture* TextureFromRuns(Sprite& sprite) {
    const Picture pixels = internal::ExpandRuns(*sprite.runs);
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
        if (!sprite.texture && !sprite.shedFrom.empty() && screen.renderer) RemakeShed(sprite);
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
    if (sprite.texture && sprite.releaseWhenMade) sprite.LetGoOfPixels();
    return sprite.texture;
}

// The software renderer blends a picture at a lowered intensity with a slow general
// routine (a fading card cost more than a whole frame), and at full intensity it works
// through every pixel, the transparent and opaque ones too; where it draws straight onto
// the window's pixels, the same arithmetic is done here on them instead.
// The window's pixels where blends can be made straight onto them; null elsewhere.
// Where draws onto the window go: all of it, or the changed part of a frame.
SDL_Rect windowClip{0, 0, 0, 0};
bool clipping = false;

SDL_Surface* WindowTakingBlends() {
    if (drawingOnCanvas || !screen.software || !screen.window ||
        screen.outputWidth != screen.width || screen.outputHeight != screen.height)
        return nullptr;
    SDL_Surface* target = SDL_GetWindowSurface(screen.window);
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
    return target;
}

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

void DrawPart(const ScreenDraw& draw) {
    Sprite* sprite = Find(draw.id);
    if (!sprite) return;
    SDL_Texture* texture = TextureFor(*sprite);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
    // Only the part on the picture: SDL would stretch a clipped source over the whole area.
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    const SDL_Rect asked{draw.x, draw.y, draw.width, draw.height};
    SDL_Rect area;
    if (!drawingOnCanvas) internal::PrepareBackBuffer(false);
    if (SDL_IntersectRect(&asked, &whole, &area))
        SDL_RenderCopy(screen.renderer, texture, &area, &area);
}

void Perform(const ScreenDraw& draw) {
    if (draw.part) {
        DrawPart(draw);
    } else {
        Draw(draw.id, draw.x, draw.y, draw.intensity, draw.blend);
    }
}

SDL_Rect DrawArea(const ScreenDraw& draw) {
    return {draw.x, draw.y, draw.width, draw.height};
}

// An area added to a few separate ones: joined with those it overlaps, so that two cards
// far apart stay two small parts; past a handful, all become one.
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect area) {
    constexpr size_t kMostAreas = 8;
    for (auto a = areas.begin(); a != areas.end();) {
        if (SDL_HasIntersection(&*a, &area)) {
            SDL_UnionRect(&*a, &area, &area);
            areas.erase(a);
            a = areas.begin();  // the larger area may now meet one passed over
        } else {
            ++a;
        }
    }
    areas.push_back(area);
    if (areas.size() > kMostAreas) {
        for (const SDL_Rect& a : areas)
            SDL_UnionRect(&a, &area, &area);
        areas = {area};
    }
}

// The parts of the window presented for a frame changed in part: the areas on screen.
void SetChangedParts(const std::vector<SDL_Rect>& areas) {
    const SDL_Rect whole{0, 0, screen.width, screen.height};
    screen.changedParts.clear();
    for (const SDL_Rect& area : areas) {
        SDL_Rect on;
        if (SDL_IntersectRect(&area, &whole, &on)) screen.changedParts.push_back(on);
    }
}

// At the flip, a frame that changed only in part of a window that kept the frame shown:
// only that part (where the changed draws were and are now) is drawn again, every draw
// clipped to it, and only it is presented. False where the whole must be drawn.
bool DrawChangedPart() {
    if (!internal::BackBufferHoldsShownFrame() || !WindowTakingBlends()) return false;
    SDL_Rect changed{};
    // Draw for draw, only those that differ change the screen (a card fading under the veil
    // changes only its place, the veil over it is drawn again there); else all from the
    // first that differs.
    const bool paired = frame.shown.size() == frame.drawing.size();
    for (size_t i = frame.changedFrom; i < frame.shown.size(); ++i) {
        if (paired && frame.shown[i] == frame.drawing[i]) continue;
        const SDL_Rect area = DrawArea(frame.shown[i]);
        SDL_UnionRect(&changed, &area, &changed);
    }
    for (size_t i = frame.changedFrom; i < frame.drawing.size(); ++i) {
        if (paired && frame.shown[i] == frame.drawing[i]) continue;
        const SDL_Rect area = DrawArea(frame.drawing[i]);
        SDL_UnionRect(&changed, &area, &changed);
    }
    const SDL_Rect whole{0, 0, screen.width, screen.height};
    if (!SDL_IntersectRect(&changed, &whole, &windowClip)) windowClip = SDL_Rect{};
    internal::TakeShownFrame();
    screen.changedPartOnly = true;
    SetChangedParts({windowClip});
    if (SDL_RectEmpty(&windowClip)) return true;
    SDL_RenderSetClipRect(screen.renderer, &windowClip);
    // Black first there, as a whole frame starts.
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(screen.renderer, &windowClip);
    clipping = true;
    for (const ScreenDraw& draw : frame.drawing) {
        const SDL_Rect area = DrawArea(draw);
        if (SDL_HasIntersection(&area, &windowClip)) Perform(draw);
    }
    clipping = false;
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    return true;
}

// Draws what was put off: the frame no longer repeats the last one. `frameDone`: all its
// draws are known (the flip), so a frame that changed in part may draw only that part.
void DrawPutOff(bool frameDone = false) {
    if (frameDone && frame.repeating && !frame.drawing.empty() &&
        frame.drawing.size() < frame.shown.size() && frame.whole && frame.shownKnown &&
        WindowTakingBlends()) {
        // The frame shown but for its last draws: only where they were changes.
        frame.repeating = false;
        frame.changing = true;
        frame.changedFrom = frame.drawing.size();
    }
    if (frame.changing) {
        frame.changing = false;
        if (frame.changedFrom >= frame.shown.size() && internal::BackBufferHoldsShownFrame()) {
            // All of the frame on screen, and draws added at its end: only they are made.
            internal::TakeShownFrame();
            SDL_Rect added{};
            for (size_t i = frame.changedFrom; i < frame.drawing.size(); ++i) {
                Perform(frame.drawing[i]);
                const SDL_Rect area = DrawArea(frame.drawing[i]);
                SDL_UnionRect(&added, &area, &added);
            }
            if (frameDone && WindowTakingBlends()) {
                SetChangedParts({added});
                screen.changedPartOnly = true;
            }
            return;
        }
        if (frameDone && DrawChangedPart()) return;
        for (const ScreenDraw& draw : frame.drawing)
            Perform(draw);
        return;
    }
    if (!frame.repeating || frame.drawing.empty()) return;
    frame.repeating = false;
    // All of the frame on screen, put off: the back buffer holds it already. (The last
    // frame of the studio logo frees it, whose picture went once shown.)
    if (frame.whole && frame.shownKnown && frame.drawing.size() == frame.shown.size() &&
        internal::BackBufferHoldsShownFrame()) {
        internal::TakeShownFrame();
        return;
    }
    for (const ScreenDraw& draw : frame.drawing)
        Perform(draw);
}

// A draw onto the screen: put off while the frame repeats the last one, else made.
void ScreenDrawing(Sprite& sprite, SpriteId id, int x, int y, int width, int height, int intensity,
                   bool blend, bool part) {
    const ScreenDraw draw{id,     sprite.look, x,     y,    width,
                          height, intensity,   blend, part, screen.smooth};
    frame.drawing.push_back(draw);
    const size_t n = frame.drawing.size();
    if (frame.repeating && n <= frame.shown.size() && frame.shown[n - 1] == draw) return;
    if (frame.changing) return;  // put off to the flip
    if (frame.repeating && frame.whole && frame.shownKnown && n > 1 &&
        internal::BackBufferHoldsShownFrame() && WindowTakingBlends()) {
        // It repeated the frame shown up to here: perhaps only a part of it changes.
        frame.repeating = false;
        frame.changing = true;
        frame.changedFrom = n - 1;
        return;
    }
    frame.drawing.pop_back();
    DrawPutOff();
    frame.drawing.push_back(draw);
    Perform(draw);
    if (!frame.whole) AddArea(frame.onLastDrawn, DrawArea(draw));
}

// Before anything changes what a sprite shows, the draws put off that show it are made
// with it as it was (and all the others with them, to keep their order).
void DrawPutOffShowing(SpriteId id) {
    for (const ScreenDraw& draw : frame.drawing) {
        if (draw.id == id) {
            DrawPutOff();
            return;
        }
    }
}

void Changing(SpriteId id, Sprite& sprite) {
    DrawPutOffShowing(id);
    Touch(sprite);
}

}  // namespace

namespace internal {

Picture* SpritePicture(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld()) return nullptr;
    // Its pixels may be drawn on from here, and SpriteChanged tells when they were.
    DrawPutOffShowing(id);
    return &sprite->picture;
}

void SpriteChanged(SpriteId id) {
    if (Sprite* sprite = Find(id)) {
        Changing(id, *sprite);
        sprite->DropTexture();
        sprite->DropAhead();
    }
}

bool FrameRepeatsShown(bool screenKeepsFrame) {
    if (!frame.whole && frame.onLastKnown && WindowTakingBlends()) {
        // Drawn on the last frame: only where its draws went changed on screen.
        SetChangedParts(frame.onLastDrawn);
        screen.changedPartOnly = true;
    }
    // Nothing drawn at all (a game away) leaves the screen's picture as it was.
    const bool idle = frame.drawing.empty() && frame.whole;
    if (idle && screen.exposed && !screen.software && frame.shownKnown && screen.drawnOn) {
        // Uncovered meanwhile, a window that holds no picture of its own (an OpenGL
        // renderer's) shows the last frame only when it is drawn again.
        frame.drawing = frame.shown;
        frame.repeating = false;
        for (const ScreenDraw& draw : frame.drawing)
            Perform(draw);
    }
    const bool same = frame.repeating && frame.shownKnown && screenKeepsFrame &&
                      (idle || frame.drawing.size() == frame.shown.size());
    if (!same) {
        DrawPutOff(screenKeepsFrame);
        std::swap(frame.shown, frame.drawing);
        frame.shownKnown = frame.whole;
    }
    frame.drawing.clear();
    frame.repeating = true;
    frame.whole = true;
    sparedFrames += same && !idle;
    return same;
}

void FrameOnLastFrame() {
    frame.onLastKnown = frame.drawing.empty();
    frame.onLastDrawn.clear();
    DrawPutOff();
    frame.repeating = false;
    frame.whole = false;
}

void FrameDrawsForgotten() {
    frame = FrameDraws{};
}

void MakeSpritesDecoded() {
    if (decodingsUnderWay == 0 || !screen.renderer) return;
    int underWay = 0;
    for (auto& [id, sprite] : sprites) {
        if (!sprite.madeLater) continue;
        if (sprite.making) {
            // A sixteenth of the picture at each flip.
            if (!MakeRows(sprite, (sprite.picture.height + 15) / 16)) ++underWay;
            continue;
        }
        if (!sprite.decoding.valid()) continue;
        // Its texture's memory is faulted in a band per flip first, not all in one frame.
        if (!internal::ReadyLargeBlockBand() ||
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

void ShedShownSprites() {
    for (const ScreenDraw& draw : frame.shown) {
        Sprite* sprite = Find(draw.id);
        // One made later holds its PNG too, but is kept once made (and may be half made).
        if (sprite && sprite->released && !sprite->madeLater && !sprite->shedFrom.empty())
            sprite->DropTexture();
    }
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

}  // namespace internal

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
    sprite->packed = std::move(png);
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
    if (!sprite || sprite->packed.empty() || sprite->nextCopy.valid()) return;
    // The thread has its own copy of the PNG: the sprite may move or go meanwhile.
    sprite->nextCopy = std::async(std::launch::async, [png = sprite->packed] {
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
    if (!SizeAllowed(width, height)) {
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
    if (!source || source->canvas || source->released) return kNoSprite;
    if (from == to) return to;
    Picture copy;
    if (source->packed.empty()) {
        copy = source->picture;
    } else if (source->nextCopy.valid()) {
        copy = source->nextCopy.get();
        if (copy.Empty()) return kNoSprite;
    } else if (!internal::DecodePng(source->packed.data(), source->packed.size(), copy)) {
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
    DrawPutOffShowing(id);
    if (found->second.canvas && drawingOnCanvas) EndCanvas();
    found->second.DropTexture();
    found->second.DropAhead();
    if (found->second.madeLater) internal::DropReadyLargeBlock();  // nothing waits for it now
    sprites.erase(found);
}

bool SpriteExists(SpriteId id) {
    return Find(id) != nullptr;
}

void ZoomSprite(SpriteId id, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld()) return;
    int newWidth = width < 0 ? -1 : std::min(width, kMaxSide);
    int newHeight = height < 0 ? -1 : std::min(height, kMaxSide);
    if (newWidth == sprite->zoomWidth && newHeight == sprite->zoomHeight) return;
    Changing(id, *sprite);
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
    return sprite && !sprite->canvas ? sprite->picture.width : 0;
}

int SpriteNaturalHeight(SpriteId id) {
    Sprite* sprite = Find(id);
    return sprite && !sprite->canvas ? sprite->picture.height : 0;
}

void DisplaySpriteArea(SpriteId id, int x, int y, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || width <= 0 || height <= 0) return;
    if (drawingOnCanvas) {
        DrawPart({id, sprite->look, x, y, width, height, 255, false, true, screen.smooth});
    } else {
        ScreenDrawing(*sprite, id, x, y, width, height, 255, false, true);
    }
}

void PrepareSprite(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite) return;
    // One kept as runs is made ahead only where it will be drawn from them, unless its
    // pixels go once it is made: then it is made now either way.
    if (sprite->keptAsRuns && (RunsFor(*sprite) || !sprite->releaseWhenMade)) return;
    TextureFor(*sprite);
}

bool PrepareSpriteInSteps(SpriteId id) {
    constexpr int64_t kPixelsAStep = 64 * 1024;
    Sprite* sprite = Find(id);
    if (!sprite) return true;
    const int width = sprite->Width(), height = sprite->Height();
    // Made already, not resized from its pixels, or drawn from runs: as PrepareSprite does.
    if ((sprite->texture && sprite->textureSmooth == screen.smooth) || !sprite->PixelsHeld() ||
        sprite->keptAsRuns || sprite->runs || !screen.renderer || !SizeAllowed(width, height) ||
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
    TakeAhead(*sprite);
    if (!sprite->texture) {
        sprite->texture = TextureOf(&scaled, sprite->opaque, sprite->core);
        sprite->textureSmooth = screen.smooth;
    }
    internal::DropReadyLargeBlock();  // not taken (the texture could not be made)
    if (sprite->texture && sprite->releaseWhenMade) sprite->LetGoOfPixels();
    return true;
}
void PrepareSpriteSize(SpriteId id, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld() || !screen.renderer || !SizeAllowed(width, height)) return;
    for (const Sprite::Ahead& a : sprite->ahead)
        if (a.width == width && a.height == height && a.smooth == screen.smooth) return;
    const Picture scaled = Scaled(*sprite, width, height);
    // Kept as runs where they can be blended straight onto the window.
    if (WindowTakingBlends() && !internal::IsOpaque(scaled)) {
        auto runs = std::make_shared<const internal::RunPicture>(internal::MakeRuns(scaled));
        sprite->ahead.push_back(
            {width, height, screen.smooth, false, {}, nullptr, std::move(runs)});
        return;
    }
    bool opaque = false;
    SDL_Rect core{};
    if (SDL_Texture* texture = TextureOf(&scaled, opaque, core))
        sprite->ahead.push_back({width, height, screen.smooth, opaque, core, texture, nullptr});
}

void GiveBackFreedMemory() {
    GiveBackHeapMemory();
}

SpriteId CreateSpriteMadeLater(SpriteId id, std::string png, int width, int height) {
    Picture size;
    size.width = width;
    size.height = height;
    const SpriteId slot = internal::StoreSprite(id, std::move(size));
    if (Sprite* sprite = Find(slot)) {
        sprite->released = true;
        sprite->madeLater = true;
        sprite->shedFrom = std::move(png);
    }
    return slot;
}

void MakeSpriteSoon(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->madeLater || sprite->decoding.valid()) return;
    try {
        sprite->decoding = std::async(std::launch::async, [png = sprite->shedFrom] {
            Picture picture;
            try {
                if (!internal::DecodePng(png.data(), png.size(), picture)) picture = Picture{};
            } catch (const std::bad_alloc&) {
                picture = Picture{};  // made on the game's thread when drawn, failing there
            }
            return picture;
        });
        ++decodingsUnderWay;
        if (screen.software)
            internal::ReadyLargeBlock(size_t{4} * sprite->picture.width * sprite->picture.height);
    } catch (const std::system_error&) {
        // No thread to be had: made when first drawn.
    }
}

void KeepSpriteAsRuns(SpriteId id) {
    if (Sprite* sprite = Find(id)) sprite->keptAsRuns = true;
}

void ShedSpriteOnceShown(SpriteId id, std::string png) {
    Sprite* sprite = Find(id);
    if (sprite && (sprite->released || sprite->releaseWhenMade) && sprite->packed.empty())
        sprite->shedFrom = std::move(png);
}

void ReleaseSpritePixels(SpriteId id) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->PixelsHeld()) return;
    sprite->releaseWhenMade = true;
    if ((sprite->texture && sprite->textureSmooth == screen.smooth) ||
        (sprite->runs && sprite->runsSmooth == screen.smooth)) {
        sprite->LetGoOfPixels();  // made already: the pixels go now
    }
}

namespace {
void Display(SpriteId id, int x, int y, int intensity, bool blend) {
    Sprite* sprite = Find(id);
    if (!sprite || intensity <= 0) return;
    if (drawingOnCanvas) {
        Draw(id, x, y, intensity, blend);
    } else {
        ScreenDrawing(*sprite, id, x, y, sprite->Width(), sprite->Height(),
                      std::min(intensity, 255), blend, false);
    }
}
}  // namespace

void DisplaySprite(SpriteId id, int x, int y) {
    Display(id, x, y, 255, false);
}

void DisplayTransparentSprite(SpriteId id, int x, int y, int intensity) {
    Display(id, x, y, intensity, true);
}

SpriteId CreateCanvas(SpriteId id, int width, int height) {
    SpriteId slot = Slot(id);
    if (slot == kNoSprite || drawingOnCanvas) return kNoSprite;
    FreeSprite(slot);
    if (!screen.renderer || !SizeAllowed(width, height)) return kNoSprite;
    // In the screen's own format, so blending into the canvas gives the very pixels that
    // blending onto the screen would.
    SDL_Texture* texture = SDL_CreateTexture(screen.renderer, screen.opaqueFormat,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return kNoSprite;
    Sprite& sprite = sprites[slot];
    Touch(sprite);
    sprite.canvas = true;
    sprite.opaque = true;
    sprite.texture = texture;
    sprite.zoomWidth = width;
    sprite.zoomHeight = height;
    return slot;
}

bool BeginCanvasArea(SpriteId id, int x, int y, int width, int height) {
    Sprite* sprite = Find(id);
    if (!sprite || !sprite->canvas || !sprite->texture || drawingOnCanvas) return false;
    // Everything put off is made first: from here drawing goes into the canvas.
    DrawPutOff();
    Touch(*sprite);
    if (SDL_SetRenderTarget(screen.renderer, sprite->texture) != 0) return false;
    drawingOnCanvas = true;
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
    if (!drawingOnCanvas) return;
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    SDL_SetRenderTarget(screen.renderer, nullptr);
    drawingOnCanvas = false;
}

int CanvasGeneration() {
    return canvasGeneration;
}

SpriteId GrabScreen(SpriteId id) {
    if (!screen.renderer || screen.width <= 0 || screen.height <= 0) return kNoSprite;
    DrawPutOff();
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

int SparedFrames() {
    return sparedFrames;
}

int ShedPicturesRemade() {
    return shedRemade;
}

bool SpriteHoldsDrawnPicture(int sprite) {
    const Sprite* found = Find(sprite);
    return found && found->texture;
}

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
