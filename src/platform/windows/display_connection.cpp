// The connection to the display. Windows has no display server that can go away under a
// running game: the end of a session reaches it as window messages, which end it in order.
#include "platform/input.h"
#include "platform/platform_internal.h"

namespace platform {

void WhenDisplayLost(DisplayLostHandler) {}

namespace internal {

void WatchDisplayConnection() {}

// Windows frames a window as it is made: its size is known from the window itself.
bool AskWindowFrame(SDL_Window*, int&, int&) {
    return false;
}

}  // namespace internal
}  // namespace platform
