// Keyboard and mouse from SDL events. Keys are reported by PC (set 1) scan code, the
// codes the game's shortcuts are written in; the full-screen mouse is relative motion
// summed into a position clamped to the screen.
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>

#include "platform/platform_internal.h"
#include "platform/testing.h"

namespace platform {

namespace {

constexpr int kCodes = 256;

// SDL (USB HID) scan code to PC set-1 scan code; extended keys carry 0x80, as the
// DirectInput key codes do. 0 = no PC key.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> MakeKeyMap() {
    std::array<uint8_t, SDL_NUM_SCANCODES> map{};
    map[SDL_SCANCODE_ESCAPE] = 1;
    const SDL_Scancode digits[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                   SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
                                   SDL_SCANCODE_9, SDL_SCANCODE_0};
    for (int i = 0; i < 10; ++i)
        map[digits[i]] = static_cast<uint8_t>(2 + i);
    map[SDL_SCANCODE_MINUS] = 12;
    map[SDL_SCANCODE_EQUALS] = 13;
    map[SDL_SCANCODE_BACKSPACE] = 14;
    map[SDL_SCANCODE_TAB] = 15;
    const SDL_Scancode top[] = {
        SDL_SCANCODE_Q,      SDL_SCANCODE_W,    SDL_SCANCODE_E,           SDL_SCANCODE_R,
        SDL_SCANCODE_T,      SDL_SCANCODE_Y,    SDL_SCANCODE_U,           SDL_SCANCODE_I,
        SDL_SCANCODE_O,      SDL_SCANCODE_P,    SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
        SDL_SCANCODE_RETURN, SDL_SCANCODE_LCTRL};
    for (int i = 0; i < 14; ++i)
        map[top[i]] = static_cast<uint8_t>(16 + i);
    const SDL_Scancode middle[] = {
        SDL_SCANCODE_A,      SDL_SCANCODE_S,         SDL_SCANCODE_D,          SDL_SCANCODE_F,
        SDL_SCANCODE_G,      SDL_SCANCODE_H,         SDL_SCANCODE_J,          SDL_SCANCODE_K,
        SDL_SCANCODE_L,      SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE,
        SDL_SCANCODE_LSHIFT, SDL_SCANCODE_BACKSLASH};
    for (int i = 0; i < 14; ++i)
        map[middle[i]] = static_cast<uint8_t>(30 + i);
    const SDL_Scancode bottom[] = {
        SDL_SCANCODE_Z,      SDL_SCANCODE_X,     SDL_SCANCODE_C,       SDL_SCANCODE_V,
        SDL_SCANCODE_B,      SDL_SCANCODE_N,     SDL_SCANCODE_M,       SDL_SCANCODE_COMMA,
        SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_RSHIFT,  SDL_SCANCODE_KP_MULTIPLY,
        SDL_SCANCODE_LALT,   SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK};
    for (int i = 0; i < 15; ++i)
        map[bottom[i]] = static_cast<uint8_t>(44 + i);
    for (int i = 0; i < 10; ++i)
        map[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(59 + i);
    map[SDL_SCANCODE_NUMLOCKCLEAR] = 69;
    map[SDL_SCANCODE_SCROLLLOCK] = 70;
    map[SDL_SCANCODE_KP_7] = 71;
    map[SDL_SCANCODE_KP_8] = 72;
    map[SDL_SCANCODE_KP_9] = 73;
    map[SDL_SCANCODE_KP_MINUS] = 74;
    map[SDL_SCANCODE_KP_4] = 75;
    map[SDL_SCANCODE_KP_5] = 76;
    map[SDL_SCANCODE_KP_6] = 77;
    map[SDL_SCANCODE_KP_PLUS] = 78;
    map[SDL_SCANCODE_KP_1] = 79;
    map[SDL_SCANCODE_KP_2] = 80;
    map[SDL_SCANCODE_KP_3] = 81;
    map[SDL_SCANCODE_KP_0] = 82;
    map[SDL_SCANCODE_KP_PERIOD] = 83;
    map[SDL_SCANCODE_NONUSBACKSLASH] = 86;
    map[SDL_SCANCODE_F11] = 87;
    map[SDL_SCANCODE_F12] = 88;
    map[SDL_SCANCODE_KP_ENTER] = 0x9C;
    map[SDL_SCANCODE_RCTRL] = 0x9D;
    map[SDL_SCANCODE_KP_DIVIDE] = 0xB5;
    map[SDL_SCANCODE_PRINTSCREEN] = 0xB7;
    map[SDL_SCANCODE_RALT] = 0xB8;
    map[SDL_SCANCODE_PAUSE] = 0xC5;
    map[SDL_SCANCODE_HOME] = 0xC7;
    map[SDL_SCANCODE_UP] = 0xC8;
    map[SDL_SCANCODE_PAGEUP] = 0xC9;
    map[SDL_SCANCODE_LEFT] = 0xCB;
    map[SDL_SCANCODE_RIGHT] = 0xCD;
    map[SDL_SCANCODE_END] = 0xCF;
    map[SDL_SCANCODE_DOWN] = 0xD0;
    map[SDL_SCANCODE_PAGEDOWN] = 0xD1;
    map[SDL_SCANCODE_INSERT] = 0xD2;
    map[SDL_SCANCODE_DELETE] = 0xD3;
    map[SDL_SCANCODE_LGUI] = 0xDB;
    map[SDL_SCANCODE_RGUI] = 0xDC;
    map[SDL_SCANCODE_APPLICATION] = 0xDD;
    return map;
}
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kKeyMap = MakeKeyMap();

std::bitset<kCodes> keysDown;         // now, as the events tell
std::bitset<kCodes> releasedPending;  // went up since the last look
std::bitset<kCodes> keysHeld;         // as of the last look
std::bitset<kCodes> keysReleased;
// The keys that went down since the last look, auto-repeats included, in the order they
// came, so keys typed within one frame act in turn; capped so a stalled game does not
// replay a long-held key for ever.
constexpr int kMaxOrdered = 16;
struct PressOrder {
    std::array<uint8_t, kMaxOrdered> codes{};
    int count = 0;
};
PressOrder orderPending;
PressOrder order;
bool mouseMovedPending = false;
bool mouseMoved = false;

struct FullscreenMouse {
    bool active = false;
    bool captured = false;
    int width = 0, height = 0;
    int x = 0, y = 0;
    bool leftDown = false;
    // Went down since the button was last read: a tap (down and up between two frames)
    // still counts as one press, however often the mouse is examined in between.
    bool leftPressedSinceRead = false;
} mouse;

bool systemQuit = false;

// Inside the game window's client area.
bool InsideGameWindow(int x, int y) {
    if (!internal::gameWindow) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(internal::gameWindow, &w, &h);
    return x >= 0 && y >= 0 && x < w && y < h;
}

void MoveBy(int dx, int dy) {
    mouse.x = std::clamp(mouse.x + dx, 0, std::max(0, mouse.width - 1));
    mouse.y = std::clamp(mouse.y + dy, 0, std::max(0, mouse.height - 1));
}

void OnKey(const SDL_KeyboardEvent& key) {
    if (key.keysym.scancode < 0 || key.keysym.scancode >= SDL_NUM_SCANCODES) return;
    int code = kKeyMap[key.keysym.scancode];
    if (code == 0) return;
    if (key.type == SDL_KEYDOWN) {
        keysDown.set(code);
        if (orderPending.count < kMaxOrdered)
            orderPending.codes[static_cast<size_t>(orderPending.count++)] =
                static_cast<uint8_t>(code);
    } else {
        keysDown.reset(code);
        releasedPending.set(code);
    }
}

bool ForGameWindow(Uint32 windowId) {
    return internal::gameWindow && windowId == SDL_GetWindowID(internal::gameWindow);
}

// Asking the system for its events costs a few system calls each time (a fixed share of a
// frame that draws nothing), and a frame looks at its input four or five times within a
// fraction of a millisecond: the system is asked once a frame, at the first look after the
// flip, which has waited for the frame's moment by then.
bool fetchedSinceFlip = false;
int fetches = 0;  // for tests

}  // namespace

namespace internal {

void FetchEventsAgain() {
    fetchedSinceFlip = false;
}

void PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (!fetchedSinceFlip) {
        SDL_PumpEvents();
        fetchedSinceFlip = true;
        ++fetches;
    }
    // What SDL queued meanwhile (a flip's own events, injected ones) is taken every time.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                OnKey(event.key);
                break;
            case SDL_MOUSEMOTION:
                if (mouse.active) MoveBy(event.motion.xrel, event.motion.yrel);
                if (event.motion.xrel != 0 || event.motion.yrel != 0) mouseMovedPending = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                mouse.leftDown = event.type == SDL_MOUSEBUTTONDOWN;
                if (mouse.leftDown) mouse.leftPressedSinceRead = true;
                // A release counts as a click only over the window (SDL keeps reporting a
                // dragged button to the window it was pressed in).
                if (!mouse.leftDown && ForGameWindow(event.button.windowID) &&
                    InsideGameWindow(event.button.x, event.button.y))
                    QueueWindowEvent(WindowEvent::LeftButtonReleased, event.button.x,
                                     event.button.y);
                break;
            case SDL_WINDOWEVENT:
                if (!ForGameWindow(event.window.windowID)) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        QueueWindowEvent(WindowEvent::Activated);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // SDL lets go of every held key just before this: those releases
                        // were not the player's and must not act when the game comes
                        // back (a held Escape would quit the main menu).
                        releasedPending.reset();
                        keysDown.reset();
                        orderPending = PressOrder{};
                        QueueWindowEvent(WindowEvent::Deactivated);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        QueueWindowEvent(WindowEvent::Minimised);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        QueueWindowEvent(WindowEvent::Restored);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        internal::screen.exposed = true;
                        QueueWindowEvent(WindowEvent::Repaint);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        QueueWindowEvent(WindowEvent::Close);
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        GameWindowMoved();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                OnControllerEvent(event);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                CanvasesLost();
                break;
            case SDL_QUIT:
                // A signal or the session ending asks the game to close like its window;
                // in full screen, where window events are not read, it is kept apart.
                systemQuit = true;
                QueueWindowEvent(WindowEvent::Close);
                break;
            default:
                break;
        }
    }
}

void StartFullscreenMouse(int width, int height) {
    mouse.active = true;
    mouse.width = width;
    mouse.height = height;
    mouse.x = width / 2;
    mouse.y = height / 2;
    mouse.captured = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

void StopFullscreenMouse() {
    if (mouse.captured) SDL_SetRelativeMouseMode(SDL_FALSE);
    mouse = FullscreenMouse{};
}

}  // namespace internal

bool InitKeyboard() {
    keysDown.reset();
    releasedPending.reset();
    keysHeld.reset();
    keysReleased.reset();
    orderPending = PressOrder{};
    order = PressOrder{};
    return SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void ExamineKeyboard() {
    internal::PumpEvents();
    keysHeld = keysDown;
    keysReleased = releasedPending;
    releasedPending.reset();
    order = orderPending;
    orderPending = PressOrder{};
    mouseMoved = mouseMovedPending;
    mouseMovedPending = false;
}

int KeyPressCount() {
    return order.count;
}

int KeyPressAt(int index) {
    return index >= 0 && index < order.count ? order.codes[static_cast<size_t>(index)] : 0;
}

bool MouseMoved() {
    return mouseMoved;
}

bool KeyReleased(int scanCode) {
    return scanCode > 0 && scanCode < kCodes && keysReleased.test(static_cast<size_t>(scanCode));
}

bool KeyHeld(int scanCode) {
    return scanCode > 0 && scanCode < kCodes && keysHeld.test(static_cast<size_t>(scanCode));
}

bool InitMouse() {
    return SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void ExamineMouse() {
    internal::PumpEvents();
    // Taken back after ReleaseMouse, once the game looks at the mouse again.
    if (mouse.active && !mouse.captured) mouse.captured = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

int MouseX() {
    return mouse.x;
}
int MouseY() {
    return mouse.y;
}
bool MouseLeftDown() {
    const bool down = mouse.leftDown || mouse.leftPressedSinceRead;
    mouse.leftPressedSinceRead = false;
    return down;
}

void ReleaseMouse() {
    if (mouse.captured) SDL_SetRelativeMouseMode(SDL_FALSE);
    mouse.captured = false;
    mouse.leftDown = false;
    mouse.leftPressedSinceRead = false;
}

void MoveMouse(int x, int y) {
    if (mouse.active) {
        mouse.x = std::clamp(x, 0, std::max(0, mouse.width - 1));
        mouse.y = std::clamp(y, 0, std::max(0, mouse.height - 1));
    }
    if (SDL_Window* window =
            internal::screen.window ? internal::screen.window : internal::gameWindow)
        SDL_WarpMouseInWindow(window, x, y);
    // The warp must not come back as motion that moves the summed position again.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

namespace {
// Where a test rests the pointer: the dummy video driver has none of its own.
bool pointerPlacedForTests = false;
int placedX = -1, placedY = -1;

// The pointer inside the client area, or false (a drag keeps SDL's mouse focus on the
// window even when the pointer has left it).
bool WindowMouse(int& x, int& y) {
    if (pointerPlacedForTests) {
        x = placedX;
        y = placedY;
        return InsideGameWindow(x, y);
    }
    if (!internal::gameWindow || SDL_GetMouseFocus() != internal::gameWindow) return false;
    SDL_GetMouseState(&x, &y);
    return InsideGameWindow(x, y);
}
}  // namespace

int WindowMouseX() {
    int x = -1, y = -1;
    return WindowMouse(x, y) ? x : -1;
}

int WindowMouseY() {
    int x = -1, y = -1;
    return WindowMouse(x, y) ? y : -1;
}

bool SystemQuitRequested() {
    return systemQuit || internal::EndRequested();
}

namespace testing {

int EventFetches() {
    return fetches;
}

bool InjectKey(const std::string& keyName, bool down) {
    SDL_Scancode code = SDL_GetScancodeFromName(keyName.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return SDL_PushEvent(&event) == 1;
}

void InjectMouseMotion(int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

void RestPointerInWindow(int x, int y) {
    pointerPlacedForTests = true;
    placedX = x;
    placedY = y;
}

void InjectLeftButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.windowID = internal::gameWindow ? SDL_GetWindowID(internal::gameWindow) : 0;
    SDL_PushEvent(&event);
}

bool InjectWindowEvent(const std::string& what) {
    static const struct {
        const char* name;
        SDL_WindowEventID id;
    } kEvents[] = {
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED}, {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST},
        {"minimized", SDL_WINDOWEVENT_MINIMIZED},       {"restored", SDL_WINDOWEVENT_RESTORED},
        {"exposed", SDL_WINDOWEVENT_EXPOSED},           {"close", SDL_WINDOWEVENT_CLOSE}};
    if (!internal::gameWindow) return false;
    for (const auto& known : kEvents) {
        if (what != known.name) continue;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(known.id);
        event.window.windowID = SDL_GetWindowID(internal::gameWindow);
        return SDL_PushEvent(&event) == 1;
    }
    return false;
}

}  // namespace testing

}  // namespace platform
