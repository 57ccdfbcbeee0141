// The game screen over an SDL renderer: opening it full screen or in the game window,
// choosing the renderer that suits the machine, holding the frame rate, the activity test.
#include "platform/screen.h"
#include "platform/testing.h"

#include <cstdio>

#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/platform_internal.h"

namespace platform {

namespace {
bool clearPending = false;  // the back buffer still holds the last frame shown
int presentedFrames = 0;
int partlyPresentedFrames = 0;
std::vector<SDL_Rect> lastPresented;  // the parts of the window the last new frame went to
bool screenAwayForTests = false;
}  // namespace

namespace internal {
ScreenData screen;

void PrepareBackBuffer(bool coversScreen) {
    screen.drawnOn = true;
    if (!clearPending || !screen.renderer) return;
    clearPending = false;
    // A screen-wide opaque picture hides the old frame anyway: a 1920x1080 clear saved.
    if (coversScreen) return;
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
}

bool HeadlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
}  // namespace internal

using internal::screen;

namespace {

int frameRate = 0;
uint64_t nextFrame = 0;  // performance-counter time the next presentation is due

// The software renderer's window shown unscaled holds the last frame presented until
// something is drawn over it.
bool ScreenKeepsFrame() {
    return screen.software && screen.outputWidth == screen.width &&
           screen.outputHeight == screen.height;
}

}  // namespace

namespace internal {

bool BackBufferHoldsShownFrame() {
    return screen.renderer && clearPending && !screen.exposed && ScreenKeepsFrame();
}

void TakeShownFrame() {
    screen.drawnOn = true;
    clearPending = false;
}

}  // namespace internal

namespace {

// Mesa's CPU rasterisers: behind them SDL's OpenGL path costs two to three times the
// plain software renderer, so the software renderer is the better choice there.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

std::string CurrentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "";
    const unsigned char* text = getString(0x1F01);  // GL_RENDERER
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Drivers whose windows have no pixels of their own: SDL can give them some only through
// one of its GPU renderers (on a CPU rasteriser where there is no GPU).
bool HasOwnFramebuffer(const char* driver) {
    if (!driver) return true;
    for (const char* name : {"wayland", "KMSDRM", "vivante", "emscripten"})
        if (SDL_strcasecmp(driver, name) == 0) return false;
    return true;
}

// The renderer's name, with the OpenGL implementation behind it.
std::string NameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return "";
    std::string name = info.name;
    std::string gl;
    if (std::strncmp(info.name, "opengl", 6) == 0) gl = CurrentGlRenderer();
    if (!gl.empty()) name += " (" + gl + ")";
    return name;
}

// The accelerated renderer on a machine with a real GPU; the software renderer writing
// straight to the window (no OpenGL in between) under Xvfb, on CPU-only GL or headless.
SDL_Renderer* CreateRenderer(SDL_Window* window, std::string& name) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool userChose = chosen && chosen[0];
    if (!internal::HeadlessVideo() && (userChose || internal::HasGpuDevice())) {
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, userChose ? 0 : SDL_RENDERER_ACCELERATED);
        if (renderer) {
            name = NameOf(renderer);
            if (userChose || !IsSoftwareRasteriser(name)) return renderer;
            SDL_DestroyRenderer(renderer);
        }
    }
    // Where the display server takes the window's pixels itself (X11), they go straight to
    // it. Elsewhere (Wayland) SDL keeps them in a texture it shows with its own renderer,
    // the very same pixels.
    if (HasOwnFramebuffer(SDL_GetCurrentVideoDriver()))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
        name = "software";
        return renderer;
    }
    // A driver that offers no window pixels at all: any renderer it has.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer) name = NameOf(renderer);
    return renderer;
}

// The window's surface (shared with the display server) is asked for all at once rather
// than a page fault at a time as the first frame fills it: 1920 x 1080 is two thousand
// faults, some 10 ms here, 3840 x 2160 four times that.
void PrefaultWindowSurface(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !surface->pixels) return;
    internal::PrefaultPages(surface->pixels,
                            static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
}

bool AttachRenderer(SDL_Window* window, int width, int height) {
    screen.renderer = CreateRenderer(window, screen.rendererName);
    SDL_RendererInfo info;
    // The software renderer keeps the last frame in the window's surface after showing it.
    screen.software = screen.renderer && SDL_GetRendererInfo(screen.renderer, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!screen.renderer) return false;
    SDL_GetRendererOutputSize(screen.renderer, &screen.outputWidth, &screen.outputHeight);
    screen.width = width > 0 ? width : screen.outputWidth;
    screen.height = height > 0 ? height : screen.outputHeight;
    // A display that would not switch to the asked size shows the game's screen scaled,
    // so every position the game computes stays right.
    if (screen.width != screen.outputWidth || screen.height != screen.outputHeight)
        SDL_RenderSetLogicalSize(screen.renderer, screen.width, screen.height);
    screen.window = window;
    screen.smooth = true;
    Uint32 format = SDL_GetWindowPixelFormat(window);
    screen.opaqueFormat =
        format == SDL_PIXELFORMAT_RGB888 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    // The window's surface is fresh memory, asked for now while the first frame's pictures
    // are still being made. (Presenting it while the window is hidden, to the same end, made
    // the display server slower to show the window: at 3840 x 2160 by 0.1 s and more.)
    if (screen.software) PrefaultWindowSurface(window);
    clearPending = false;
    internal::FrameDrawsForgotten();
    nextFrame = 0;
    return true;
}

// `precise` spins the last fraction of a millisecond; a flip that shows nothing new only
// sleeps, so an idle game leaves the processor alone.
void WaitForNextFrame(bool precise) {
    if (frameRate <= 0) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / static_cast<uint64_t>(frameRate);
    uint64_t now = SDL_GetPerformanceCounter();
    // A frame that comes a little late is made up by the next ones, so a busy machine
    // still averages the full rate; after a real stall (or the first frame) the rhythm
    // starts afresh instead of racing through frames that were never shown.
    if (nextFrame == 0 || now > nextFrame + 3 * period) nextFrame = now;
    if (now < nextFrame) {
        // Sleep to just short of the moment, then spin the last fraction of a millisecond:
        // neither presentation vsync nor a plain sleep holds 60 per second on every driver.
        const uint64_t margin = frequency / 5000;  // 0.2 ms
        uint64_t left = nextFrame - now;
        if (left > margin) {
            const uint64_t nanoseconds = (left - margin) * 1000000000ull / frequency;
            std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
        }
        while (precise && SDL_GetPerformanceCounter() < nextFrame) {
        }
    }
    nextFrame += period;
}

}  // namespace

namespace {
// Drivers that show nothing: the game runs on them only when they are asked for by name.
bool IsOffscreenDriver(const char* driver) {
    return SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0;
}

// The desktop can be asked about before the sprite facility starts (the run log's header
// comes first); SDL's video then starts early and InitSprite finds it running.
bool VideoReady() {
    static bool refused = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (refused) return false;
    // The window's close box reaches the game once, as the window's own close event, not
    // a second time as the application quit SDL would add for the last window.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that brings the window back to the front is a click for the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Without a display SDL falls back to a driver that shows nothing: a game nobody can
    // see would run until killed. Tests name the driver in SDL_VIDEODRIVER.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && IsOffscreenDriver(driver) && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr,
                     "Tandrel: no display to show the game on (SDL chose its '%s' video "
                     "driver; set SDL_VIDEODRIVER=%s to run without one)\n",
                     driver, driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        refused = true;
        return false;
    }
    internal::WatchDisplayConnection();
    return true;
}
}  // namespace

bool InitSprite() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && TTF_WasInit()) return true;
    if (!VideoReady()) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    return true;
}

bool OpenFullscreenScreen(int width, int height, const std::string& title) {
    CloseScreen();
    if (width <= 0 || height <= 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_FULLSCREEN);
    if (!window) return false;
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest)) SDL_SetWindowDisplayMode(window, &closest);
    if (!AttachRenderer(window, width, height)) {
        SDL_DestroyWindow(window);
        return false;
    }
    screen.ownsWindow = true;
    screen.fullscreen = true;
    internal::StartFullscreenMouse(screen.width, screen.height);
    return true;
}

bool OpenWindowedScreen() {
    CloseScreen();
    if (!internal::gameWindow) return false;
    if (!AttachRenderer(internal::gameWindow, 0, 0)) return false;
    screen.ownsWindow = false;
    screen.fullscreen = false;
    return true;
}

void CloseScreen() {
    internal::DestroyAllSprites();
    if (screen.renderer) SDL_DestroyRenderer(screen.renderer);
    if (screen.fullscreen) internal::StopFullscreenMouse();
    if (screen.ownsWindow && screen.window) SDL_DestroyWindow(screen.window);
    screen = internal::ScreenData{};
}

bool ScreenIsOpen() {
    return screen.renderer != nullptr;
}

void SetFrameRate(int framesPerSecond) {
    frameRate = framesPerSecond > 0 ? framesPerSecond : 0;
    nextFrame = 0;
}

namespace {

void PresentFrame() {
    internal::PumpEvents();
    // Full screen has no window events for the game: they are dropped unread.
    if (screen.fullscreen) internal::DiscardWindowEvents();
    if (!screen.renderer) return;
    // A frame that repeats the last one leaves the back buffer untouched, as an idle one,
    // and is not presented: the window still shows it. Only the software renderer's window
    // holds it also when uncovered (it is shown again from there); another renderer's
    // then draws it again.
    internal::FrameRepeatsShown(clearPending &&
                                (ScreenKeepsFrame() || (!screen.software && !screen.exposed)));
    const bool changedPartOnly = std::exchange(screen.changedPartOnly, false);
    if (!screen.drawnOn) {
        // Nothing drawn since the screen opened: the window shows nothing of it until the
        // game's first frame, rather than the black of a fresh back buffer.
        screen.exposed = false;
        return;
    }
    if (clearPending) {
        // Nothing drawn since the last flip (an inactive or minimised game): the picture
        // on screen is still right, so it is shown again only where the window was
        // uncovered, and never cleared to black. An idle game then costs almost nothing.
        const bool hidden = screen.window && (SDL_GetWindowFlags(screen.window) &
                                              (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
        if (screen.exposed && !hidden && screen.software) SDL_RenderPresent(screen.renderer);
        screen.exposed = false;
        WaitForNextFrame(false);
        return;
    }
    // The window surface holds the whole frame: where the window was uncovered meanwhile,
    // all of it goes out.
    if (changedPartOnly && !screen.exposed) {
        // The window surface holds the whole frame; only its changed part goes out.
        ++partlyPresentedFrames;
        SDL_RenderFlush(screen.renderer);
        if (!screen.changedParts.empty())
            SDL_UpdateWindowSurfaceRects(screen.window, screen.changedParts.data(),
                                         static_cast<int>(screen.changedParts.size()));
        lastPresented = screen.changedParts;
    } else {
        SDL_RenderPresent(screen.renderer);
        lastPresented = {SDL_Rect{0, 0, screen.width, screen.height}};
    }
    ++presentedFrames;
    screen.presented = true;
    if (ScreenKeepsFrame()) internal::ShedShownSprites();
    screen.exposed = false;
    WaitForNextFrame(true);
    clearPending = true;
}

}  // namespace

void FlipBuffers() {
    PresentFrame();
    internal::MakeSpritesDecoded();
    internal::FetchEventsAgain();
}

bool ScreenIsActive() {
    if (screenAwayForTests) return false;
    if (!screen.renderer || !screen.window) return false;
    Uint32 flags = SDL_GetWindowFlags(screen.window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return false;
    if (internal::HeadlessVideo()) return true;
    // A Wayland compositor maps a window, and may give it the focus, only once it has a
    // picture: until its first frame is shown the game draws as if it were active.
    if (!screen.presented) return true;
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SetBilinearFiltering(bool on) {
    screen.smooth = on;
}

int DesktopWidth() {
    SDL_DisplayMode mode;
    return VideoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 0;
}

int DesktopHeight() {
    SDL_DisplayMode mode;
    return VideoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

bool WorkArea(int& width, int& height) {
    SDL_Rect area;
    if (!VideoReady() || SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
        return false;
    width = area.w;
    height = area.h;
    return true;
}

bool DesktopIsReal() {
    const char* driver = VideoReady() ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && !IsOffscreenDriver(driver);
}

int DisplayCount() {
    int count = VideoReady() ? SDL_GetNumVideoDisplays() : 0;
    return count > 0 ? count : 0;
}

int DisplayDpi() {
    // The game's panels are laid out for text at the logical 96 DPI of an unscaled desktop.
    // SDL reports the monitor's physical density instead (about 157 on a 14-inch 1080p
    // laptop), which would make every label half again too big for its strip; Xvfb and
    // the dummy driver report none at all.
    return 96;
}

std::string RendererName() {
    return screen.rendererName;
}

std::string VideoDriverName() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver ? driver : "";
}

namespace testing {
void SimulateScreenAway(bool away) {
    screenAwayForTests = away;
}

int PresentedFrames() {
    return presentedFrames;
}

int PartlyPresentedFrames() {
    return partlyPresentedFrames;
}

std::vector<ScreenPart> LastPresentedParts() {
    std::vector<ScreenPart> parts;
    for (const SDL_Rect& r : lastPresented)
        parts.push_back({r.x, r.y, r.w, r.h});
    return parts;
}
}  // namespace testing

}  // namespace platform
