// The connection to the display server. When the server goes away, the X library ends the
// process from inside whatever call found it gone; the game first gets a word in, to put
// the rest of its run log on disk with the reason. And the window manager's frame for a
// window not yet shown.
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "platform/input.h"
#include "platform/platform_internal.h"

// After the game's headers: the X library's macros (None, Success...) would clash with them.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace platform {
namespace {

DisplayLostHandler displayLost = nullptr;

// The X library's own types, without its headers: SDL loads the library at run time, and
// the game only speaks to it here.
struct XDisplay;
using IoErrorHandler = int (*)(XDisplay*);
IoErrorHandler earlierHandler = nullptr;

int OnConnectionLost(XDisplay* display) {
    if (displayLost) {
        const char* name = std::getenv("DISPLAY");
        displayLost(name ? name : "");
    }
    // The earlier handler (the library's own ends the process with status 1) has the last word.
    return earlierHandler ? earlierHandler(display) : 0;
}

}  // namespace

void WhenDisplayLost(DisplayLostHandler lost) {
    displayLost = lost;
}

namespace internal {

void WatchDisplayConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    // The library SDL already loaded, not a second copy.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using SetHandler = IoErrorHandler (*)(IoErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(library, "XSetIOErrorHandler"));
    if (set) {
        const IoErrorHandler earlier = set(OnConnectionLost);
        if (earlier != OnConnectionLost) earlierHandler = earlier;
    }
    // The library stays loaded for SDL: this only drops the count dlopen added.
    dlclose(library);
}

bool AskWindowFrame(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(library, "XInternAtom"));
    auto sendEvent = reinterpret_cast<decltype(&XSendEvent)>(dlsym(library, "XSendEvent"));
    auto sync = reinterpret_cast<decltype(&XSync)>(dlsym(library, "XSync"));
    auto property =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(library, "XGetWindowProperty"));
    auto release = reinterpret_cast<decltype(&XFree)>(dlsym(library, "XFree"));
    dlclose(library);  // SDL keeps it loaded
    if (!internAtom || !sendEvent || !sync || !property || !release) return false;
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    // The longs of a 32-bit property; empty when it is missing or of another type.
    auto longs = [&](Window of, Atom name, Atom type, long most) {
        std::vector<long> values;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (property(display, of, name, 0, most, False, type, &actualType, &format, &count, &after,
                     &data) == Success &&
            actualType == type && format == 32 && data) {
            const long* first = reinterpret_cast<const long*>(data);
            values.assign(first, first + count);
        }
        if (data) release(data);
        return values;
    };
    // Only a window manager that says it answers is asked.
    const Atom request = internAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const std::vector<long> supported =
        longs(root, internAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 1024);
    if (std::find(supported.begin(), supported.end(), static_cast<long>(request)) ==
        supported.end())
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    sendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    const Atom extents = internAtom(display, "_NET_FRAME_EXTENTS", False);
    for (int tries = 0; tries < 50; ++tries) {
        sync(display, False);
        const std::vector<long> frame = longs(info.info.x11.window, extents, XA_CARDINAL, 4);
        if (frame.size() == 4) {
            width = static_cast<int>(frame[0] + frame[1]);
            height = static_cast<int>(frame[2] + frame[3]);
            return true;
        }
        SDL_Delay(5);
    }
    return false;
}

}  // namespace internal
}  // namespace platform
