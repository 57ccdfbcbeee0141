// The connection to the display server. When the server goes away, the X library ends the
// process from inside whatever call found it gone; the game first gets a word in, to put
// the rest of its run log on disk with the reason.
#include <dlfcn.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/platform_internal.h"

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

}  // namespace internal
}  // namespace platform
