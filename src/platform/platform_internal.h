// State and helpers shared by the SDL-backed parts of the platform layer. Private to
// src/platform: nothing outside this folder includes it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

#if defined(__SANITIZE_ADDRESS__)
#define TANDREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDREL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TANDREL_ADDRESS_SANITIZER
#define TANDREL_ADDRESS_SANITIZER 0
#endif

namespace platform::internal {

// Once SDL's video runs: the handler given to WhenDisplayLost hears of a lost display.
void WatchDisplayConnection();
// The frame the window manager will give the window, not shown yet, asked of it (an X
// window manager that answers _NET_REQUEST_FRAME_EXTENTS); false where it cannot tell.
bool AskWindowFrame(SDL_Window* window, int& width, int& height);

// Blocks of kLargeBlock bytes and more come in 2 MiB pages where the kernel has them: far
// fewer page faults for the big pictures. AllocateLarge gives null when it cannot map.
constexpr size_t kLargeBlock = size_t{2} << 20;
void* AllocateLarge(size_t bytes);
void FreeLarge(void* block, size_t bytes);
// What the operating system gives the layer (platform/posix/, platform/windows/): fresh
// zeroed pages for a block of `bytes` (a whole number of 4 KiB pages, null when there are
// none), on 2 MiB boundaries where the system hands out 2 MiB pages, and their release.
void* MapPages(size_t bytes);
void UnmapPages(void* block, size_t bytes);
// Backs [begin, begin + bytes) with memory at once rather than a page fault at a time,
// where the system can.
void PrefaultPages(void* begin, size_t bytes);
// Whether the machine has a GPU for an accelerated renderer.
bool HasGpuDevice();
// The system asked the game to end outside SDL's events: a hang-up or quit signal, the
// console closing, the session ending (after CatchEndSignals).
bool EndRequested();
// A fresh 32 MB block takes 20-90 ms to fault in, and SDL clears a texture's pixels in the
// frame it makes it. ReadyLargeBlock maps a block of about `bytes` for SDL's next request of
// that size; ReadyLargeBlockBand faults in the next 2 MiB of it (one call per frame), true
// once all of it is in (or there is none). DropReadyLargeBlock lets go of one not taken.
void ReadyLargeBlock(size_t bytes);
bool ReadyLargeBlockBand();
void DropReadyLargeBlock();
// SDL's own blocks (textures, sample buffers) of that size too, from the first call on;
// blocks SDL took before are freed as they were taken. Not under the address sanitizer,
// whose checks need every buffer on its own heap.
void GiveSdlLargeBlocks();

// Makes a vector's new elements without clearing them: a picture's pixels are all written
// (decoded, resampled, read back) before anything reads them, and clearing first would
// touch every page of the biggest buffers the game makes once more.
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <typename U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
#if !TANDREL_ADDRESS_SANITIZER
    // Under the address sanitizer every buffer stays on its checked heap.
    T* allocate(size_t n) {
        if (n >= kLargeBlock / sizeof(T)) {
            if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
            if (void* block = AllocateLarge(n * sizeof(T))) return static_cast<T*>(block);
            throw std::bad_alloc();
        }
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (n >= kLargeBlock / sizeof(T)) {
            FreeLarge(p, n * sizeof(T));
            return;
        }
        std::allocator<T>::deallocate(p, n);
    }
#endif
};

// Pixels in straight (not premultiplied) alpha, 0xAARRGGBB per pixel, rows packed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t, UnclearedAllocator<uint32_t>> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// The widest and tallest picture the game takes from a file: twice its largest picture
// (2560 pixels wide), and a pointer at most 256 pixels. Checked on the header, before
// any pixel is allocated.
constexpr int kMaxPictureSide = 4096;
constexpr int kMaxCursorSide = 256;

// A PNG decoded with libpng keeping its alpha; false for anything that is not a PNG, that
// is damaged, or whose header declares a side larger than maxSide.
bool DecodePng(const void* data, size_t size, Picture& out, int maxSide = kMaxPictureSide);
// Resizes on premultiplied pixels: a tent filter scaled to the factor when shrinking
// (smooth at any factor, no dark fringes next to transparent pixels), linear when enlarging;
// nearest when !smooth. A big picture is made in bands of rows on as many threads, with the
// same pixels.
Picture Resample(const Picture& source, int width, int height, bool smooth);
// Rows of pixels held elsewhere (a texture's), `pitch` pixels apart.
struct PixelRows {
    uint32_t* pixels;
    int width, height;
    size_t pitch;
    int top = 0;  // the row `pixels` holds: a band of a taller picture starts lower
    uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y - top) * pitch; }
};
// The same resize written straight into those rows (width x height), which must not be
// the source's: a picture made at once where it is kept, with no copy of it in between.
void ResampleInto(const Picture& source, const PixelRows& result, bool smooth);
// Alpha-blends `source` (straight alpha, colour alpha scaled by `opacity` 0..255) onto
// `target` at (x, y), with the "over" operator on both colour and alpha, clipped.
void BlendOver(Picture& target, const Picture& source, int x, int y, int opacity = 255);
bool IsOpaque(const Picture& picture);
// Blends `count` pixels (0xAARRGGBB) at `intensity` (0..254) over 0x00RRGGBB ones, with the
// very arithmetic of the software renderer's own routine for a picture with an alpha
// modulation: alpha * intensity / 255, colour premultiplied by that, then "over".
void BlendAtIntensity(const uint32_t* source, uint32_t* target, int count, int intensity);
// The same at full intensity, with the arithmetic of the renderer's routine for a picture
// with an alpha of its own (products shifted down 8 bits; the top byte too), where runs
// of transparent or opaque pixels, most of a logo or a panel, cost almost nothing.
void BlendLikeRenderer(const uint32_t* source, uint32_t* target, int count);
// The same for `count` copies of one pixel, at a fraction of its cost.
void BlendSameLikeRenderer(uint32_t source, uint32_t* target, int count);
// A picture with much of it transparent, kept as runs: nothing of its transparent
// stretches but a word per run. Each row is a list of runs, each a word (transparent
// pixels skipped << 16 | pixels that follow) and then those pixels; a transparent gap of
// a pixel or two stays inside a run, where blending leaves the target as it was. Where
// the word has 0x8000 set, a single pixel follows and stands for all of them: a smooth
// picture (the veil over the board) is mostly such stretches of one pixel.
struct RunPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t, UnclearedAllocator<uint32_t>> words;
    std::vector<uint32_t> rows;  // each row's first word, and one past the last row's end
};
RunPicture MakeRuns(const Picture& picture);
// A resize from a picture of sourceWidth x sourceHeight to width x height made a band of
// rows at a time, over several calls if need be: each output row depends on its own source
// rows only, so the bands give the very pixels of the resize made in one go.
class Resizer {
  public:
    Resizer(int sourceWidth, int sourceHeight, int width, int height, bool smooth);
    ~Resizer();
    Resizer(Resizer&&) noexcept;
    Resizer& operator=(Resizer&&) noexcept;
    // Output rows [first, end) of `source` resized, into `result` (whose `top` may be
    // `first`, for a band held alone).
    void Rows(const Picture& source, int first, int end, const PixelRows& result) const;

  private:
    struct Filters;
    std::unique_ptr<Filters> filters;
};
// The runs of `source` resized to width x height, made a band of rows at a time: the
// resized picture never exists whole (32 MB at 3840 x 2160).
RunPicture ResampledRuns(const Picture& source, int width, int height, bool smooth);
Picture ExpandRuns(const RunPicture& runs);
// Blends pixels `first` to `first + count - 1` of row `y` onto `target` (which receives
// pixel `first` at its start) at full intensity, exactly as BlendLikeRenderer blends the
// whole picture's row.
void BlendRunsRow(const RunPicture& runs, int y, int first, int count, uint32_t* target);
// A rectangle of fully opaque pixels around the middle (empty when it would cover less than
// a quarter of the picture): there, blending the picture is a plain copy.
SDL_Rect OpaqueCore(const Picture& picture);
// A surface that borrows the picture's pixels (free it with SDL_FreeSurface).
SDL_Surface* SurfaceView(Picture& picture);

// The natural pixels of a sprite, for drawing onto it; null for no sprite. After changing
// them call SpriteChanged so the drawn copy is made again.
Picture* SpritePicture(SpriteId id);
void SpriteChanged(SpriteId id);
// The screen lost what its canvases held (a device or target reset).
void CanvasesLost();
// At a flip: true when the frame drawn repeats, draw for draw, the one on screen, which
// the screen keeps (`screenKeepsFrame`: nothing touched it since it was presented); then
// nothing of it was drawn. Otherwise every draw put off is made now. Either way a new
// frame begins. An idle frame (nothing drawn) of a window uncovered that holds no picture
// of its own draws the last frame again.
bool FrameRepeatsShown(bool screenKeepsFrame);
// The screen's picture is unknown (a new screen, or the old one gone).
void FrameDrawsForgotten();
// The frame just presented stays on the screen: the sprites it showed that are to be shed
// once shown let go of their drawn pictures.
void ShedShownSprites();
// Makes the sprites made later whose decoding on another thread is done (a flip does).
void MakeSpritesDecoded();
// Stores a picture as sprite `id` (a fixed number or kNewSprite); the number used or kNoSprite.
SpriteId StoreSprite(SpriteId id, Picture picture);

// The pixels of an off-screen image; null for none.
std::shared_ptr<const Picture> ImagePicture(ImageId image);
// Moves an image's pixels out; the image is gone. False for no such image.
bool TakeImagePicture(ImageId image, Picture& out);

// The screen and the window it lives in.
struct ScreenData {
    SDL_Window* window = nullptr;
    bool ownsWindow = false;  // full screen makes its own window
    bool fullscreen = false;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    // Texture format for fully opaque sprites: the window's own where it has no alpha,
    // so the software renderer copies them with plain memory copies.
    Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
    int width = 0;  // the game's screen size
    int height = 0;
    int outputWidth = 0;  // the renderer's pixels, when the display could not take the size
    int outputHeight = 0;
    bool smooth = true;
    // The window was uncovered since the last presentation: its picture must be shown
    // again even when nothing new has been drawn.
    bool exposed = false;
    bool software = false;
    // Something was drawn since the screen opened: until then a flip shows nothing, so
    // the window's first picture is the game's first frame, not a fresh black back buffer.
    bool drawnOn = false;
    // A frame went to the window since the screen opened.
    bool presented = false;
    // The frame drawn differs from the one shown only in these parts of the window (on it,
    // none empty): only they are presented.
    bool changedPartOnly = false;
    std::vector<SDL_Rect> changedParts;
};
extern ScreenData screen;
// Readies the back buffer for drawing: the black clear after a flip is done only when
// needed, and skipped when the first thing drawn is opaque and covers the whole screen.
void PrepareBackBuffer(bool coversScreen);
// Nothing was drawn since the last flip and the screen keeps its frames: the back buffer
// still holds the frame shown last. Then TakeShownFrame lets the frame being drawn go on
// from it, as if its draws so far (the very ones of that frame) were made.
bool BackBufferHoldsShownFrame();
void TakeShownFrame();
extern SDL_Window* gameWindow;  // window opened by OpenGameWindow, or null

// True while a video driver without a window manager runs (dummy, offscreen): there the
// window always counts as focused, so a headless run takes the same road as a real one.
bool HeadlessVideo();

// Reads every event SDL has queued into the keyboard, mouse and window-event state; the
// first call after a flip asks the system for its events first.
void PumpEvents();
// The next PumpEvents asks the system for its events again (at most once a frame otherwise).
void FetchEventsAgain();
// `x` and `y`: where a click was released, in the window's client area.
void QueueWindowEvent(WindowEvent event, int x = -1, int y = -1);
// The game window was moved (and framed): its frame is measured.
void GameWindowMoved();
void DiscardWindowEvents();
// Game controllers: their events, as the event pump meets them.
void OnControllerEvent(const SDL_Event& event);
// Mouse set-up when a full-screen screen opens or closes.
void StartFullscreenMouse(int width, int height);
void StopFullscreenMouse();

// Teardown of each part, in the order Shutdown calls them.
void ShutdownControllers();
void ShutdownSound();
void DestroyAllSprites();
void DestroyAllImages();
void ShutdownFonts();
void ShutdownWindow();

}  // namespace platform::internal
