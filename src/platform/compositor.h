// The compositor, which alone decides what part of a frame changed, and the drawing onto the
// window it calls on. Private to src/platform.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sprite_store.h"

namespace platform::internal {

// ---- The compositor (compositor.cpp) ----

// A draw onto the screen: made at once, or put off while the frame may repeat the last.
// `part`: only that rectangle of a screen-sized sprite, opaque.
void ScreenDrawing(Sprite& sprite, SpriteId id, int x, int y, int width, int height, int intensity,
                   bool blend, bool part);
// Every draw put off is made now: something is about to read or draw on the frame.
void DrawPutOff();
// Before anything changes what a sprite shows, the draws put off that show it are made.
void DrawPutOffShowing(SpriteId id);
// The same, and the sprite's look changes.
void Changing(SpriteId id, Sprite& sprite);

// ---- Drawing onto the window and canvases (window_drawing.cpp) ----

// The window's pixels where blends can be made straight onto them; null elsewhere.
SDL_Surface* WindowTakingBlends();
// Draws onto the screen go only inside this rectangle of the window (a changed part).
void ClipWindowDraws(const SDL_Rect* area);
// A sprite drawn at once onto the back buffer or the canvas being drawn.
void Draw(SpriteId id, int x, int y, int intensity, bool blend);
// A rectangle of a sprite drawn opaque at the same place.
void DrawPart(SpriteId id, int x, int y, int width, int height);

}  // namespace platform::internal
