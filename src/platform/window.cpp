// The game window (framed or borderless), its events as the game names them, the window
// cursor and message boxes.
#include "platform/window.h"

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/cursor_file.h"
#include "platform/platform_internal.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace platform {

namespace internal {
SDL_Window* gameWindow = nullptr;
}  // namespace internal

namespace {

struct QueuedEvent {
    WindowEvent event;
    int x, y;  // where a click was released
};
std::deque<QueuedEvent> events;
int clickX = -1, clickY = -1;  // the position of the click taken last
int minimiseRequests = 0;      // for tests: the dummy video driver cannot minimise
// The frame the window manager gave the last framed game window shown.
int frameWidth = 0, frameHeight = 0;

void MeasureFrame(SDL_Window* window) {
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN)) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right == 0) return;  // not framed yet
    frameWidth = left + right;
    frameHeight = top + bottom;
}

// Before any framed game window was shown, the window manager's frame for one, asked for
// a window that is never shown: the very first start sizes its window with it too.
void AskFrameOnce() {
    static bool asked = false;
    if (asked || frameWidth + frameHeight > 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    asked = true;
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64,
                                         64, SDL_WINDOW_HIDDEN);
    if (!probe) return;
    int width = 0, height = 0;
    if (internal::AskWindowFrame(probe, width, height) && width + height > 0) {
        frameWidth = width;
        frameHeight = height;
    }
    SDL_DestroyWindow(probe);
}

// Native Wayland, or an X server of a Wayland compositor (Xwayland names its outputs
// XWAYLAND0, XWAYLAND1 and so on), whose window manager places X windows as its own.
bool CompositorPlacesWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (SDL_strcasecmp(driver, "wayland") == 0) return true;
    const char* output = SDL_GetDisplayName(0);
    return SDL_strcasecmp(driver, "x11") == 0 && output && SDL_strncmp(output, "XWAYLAND", 8) == 0;
}

struct LoadedCursor {
    SDL_Cursor* cursor = nullptr;  // null where the video driver has no cursors (headless)
    int width = 0, height = 0, hotX = 0, hotY = 0;
};
std::unordered_map<CursorId, LoadedCursor> cursors;
CursorId nextCursor = 1;

}  // namespace

namespace internal {

void QueueWindowEvent(WindowEvent event, int x, int y) {
    // A window flooded with events (a stuck input device) must not grow this forever.
    if (events.size() < 4096) events.push_back({event, x, y});
}

void DiscardWindowEvents() {
    events.clear();
}

void GameWindowMoved() {
    // The window manager frames a window as it places it.
    if (gameWindow) MeasureFrame(gameWindow);
}

void ShutdownWindow() {
    CloseGameWindow();
    for (auto& [id, loaded] : cursors)
        if (loaded.cursor) SDL_FreeCursor(loaded.cursor);
    cursors.clear();
}

}  // namespace internal

bool OpenGameWindow(int width, int height, const std::string& title, WindowStyle style) {
    CloseGameWindow();
    if (width <= 0 || height <= 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style == WindowStyle::Borderless) flags |= SDL_WINDOW_BORDERLESS;
    // A Wayland compositor places windows itself (below its panel), and ignores a move:
    // the window manager's full screen is the one way to cover the display from its origin
    // (asked for before the window is mapped on Wayland, once it is mapped on X11).
    if (style == WindowStyle::Borderless && CompositorPlacesWindows()) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // An X window that cannot be resized and is exactly as large as the screen at its
        // origin looks like an old full-screen game to weston's X window manager: it takes
        // it full screen on its own at the map and drops that again when it next reads the
        // window's state, and the request SDL sends once the window is mapped is lost if it
        // comes in between (the window then sits below the panel). A resizable window is
        // never guessed at, so that request always takes it full screen.
        if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0) flags |= SDL_WINDOW_RESIZABLE;
    }
    internal::gameWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, width, height, flags);
    events.clear();
    return internal::gameWindow != nullptr;
}

void CloseGameWindow() {
    if (!internal::gameWindow) return;
    // The screen inside the window goes with it.
    if (internal::screen.window == internal::gameWindow) CloseScreen();
    SDL_DestroyWindow(internal::gameWindow);
    internal::gameWindow = nullptr;
    events.clear();
}

bool GameWindowIsOpen() {
    return internal::gameWindow != nullptr;
}

void ShowGameWindow() {
    if (!internal::gameWindow) return;
    SDL_RestoreWindow(internal::gameWindow);
    SDL_ShowWindow(internal::gameWindow);
}

void ActivateGameWindow() {
    if (internal::gameWindow) SDL_RaiseWindow(internal::gameWindow);
}

void WindowFrame(int& width, int& height) {
    if (internal::gameWindow) MeasureFrame(internal::gameWindow);
    AskFrameOnce();
    width = frameWidth;
    height = frameHeight;
}

void MinimiseGameWindow() {
    if (!internal::gameWindow) return;
    SDL_MinimizeWindow(internal::gameWindow);
    ++minimiseRequests;
}

WindowEvent NextWindowEvent() {
    internal::PumpEvents();
    if (events.empty()) return WindowEvent::None;
    const QueuedEvent queued = events.front();
    events.pop_front();
    if (queued.event == WindowEvent::LeftButtonReleased) {
        clickX = queued.x;
        clickY = queued.y;
    }
    return queued.event;
}

int ClickX() {
    return clickX;
}

int ClickY() {
    return clickY;
}

void WaitForInput(int milliseconds) {
    if (milliseconds <= 0) return;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        Delay(milliseconds);
        return;
    }
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

CursorId LoadCursorFile(const std::string& path) {
    constexpr int64_t kMaxCursorFileBytes = 1 << 20;
    std::string bytes;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    const int64_t size = FileSize(path);
    if (size <= 0 || size > kMaxCursorFileBytes || !ReadWholeFile(path, bytes)) return 0;
    // Every screen opening asks again for the same file: one cursor serves them all.
    struct Loaded {
        std::string bytes;
        CursorId id;
    };
    static std::map<std::string, Loaded> loaded;
    if (auto it = loaded.find(path);
        it != loaded.end() && it->second.bytes == bytes && cursors.count(it->second.id))
        return it->second.id;
    internal::CursorImage image;
    if (!internal::DecodeCursorFile(bytes.data(), bytes.size(), image)) return 0;
    internal::MakeCursorPixelsFor(SDL_GetCurrentVideoDriver(), image.picture);
    SDL_Surface* surface = internal::SurfaceView(image.picture);
    if (!surface) return 0;
    // A driver without cursors (the dummy one) still gets a handle, so a headless run
    // takes the same road through the game as one with a display.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
    SDL_FreeSurface(surface);
    if (!cursor && !internal::HeadlessVideo()) return 0;
    CursorId id = nextCursor++;
    cursors[id] = {cursor, image.picture.width, image.picture.height, image.hotX, image.hotY};
    loaded[path] = {std::move(bytes), id};
    return id;
}

void SetWindowCursor(CursorId cursor) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    auto found = cursors.find(cursor);
    SDL_Cursor* shown = found != cursors.end() ? found->second.cursor : nullptr;
    SDL_SetCursor(shown ? shown : SDL_GetDefaultCursor());
}

void ShowMessageBox(const std::string& title, const std::string& text) {
    // Also on stderr: without a display the box cannot appear, and the player of a
    // terminal session should still learn why the game stopped.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    SDL_Window* parent = internal::screen.window ? internal::screen.window : internal::gameWindow;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent) != 0 &&
        parent)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

namespace testing {
int MinimiseRequests() {
    return minimiseRequests;
}

bool CursorShape(CursorId cursor, int& width, int& height, int& hotX, int& hotY) {
    auto found = cursors.find(cursor);
    if (found == cursors.end()) return false;
    width = found->second.width;
    height = found->second.height;
    hotX = found->second.hotX;
    hotY = found->second.hotY;
    return true;
}

uint32_t CursorPixelFor(const char* videoDriver, uint32_t argb) {
    internal::Picture picture;
    picture.width = 1;
    picture.height = 1;
    picture.pixels.assign(1, argb);
    internal::MakeCursorPixelsFor(videoDriver, picture);
    return picture.pixels[0];
}
}  // namespace testing

}  // namespace platform
