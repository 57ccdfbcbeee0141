// The whole platform layer: everything the game needs of the machine. Game code
// includes this (or one of its parts) and never SDL.
#pragma once

#include "platform/controller.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {
// SDL's big blocks (textures, sample buffers) in 2 MiB pages where the kernel has them, as
// the game's own big pictures are: far fewer page faults when a screen is made. Before
// anything else of SDL.
void UseLargePages();
// Shuts every facility down in reverse order (sound, screen, window, fonts, SDL).
void Shutdown();
}  // namespace platform
