// The connection to the display. Windows has no display server that can go away under a
// running game: the end of a session reaches it as window messages, which end it in order.
#include "platform/input.h"
#include "platform/platform_internal.h"

namespace platform {

void WhenDisplayLost(DisplayLostHandler) {}

namespace internal {

void WatchDisplayConnection() {}

}  // namespace internal
}  // namespace platform
