// Shutting the whole platform layer down, in the reverse order of bringing it up.
#include "platform/platform.h"

#include <SDL_ttf.h>

#include "platform/platform_internal.h"

namespace platform {

void UseLargePages() {
    internal::GiveSdlLargeBlocks();
}

void Shutdown() {
    internal::ShutdownControllers();
    internal::ShutdownSound();
    CloseScreen();
    internal::ShutdownWindow();
    internal::ShutdownFonts();
    internal::DestroyAllImages();
    if (TTF_WasInit()) TTF_Quit();
    if (SDL_WasInit(0)) SDL_Quit();
}

}  // namespace platform
