// Drawing onto a sprite: text in a chosen font and colour, and off-screen images.
// Text is drawn on a transparent background and alpha-blended into the sprite's pixels.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// Starts drawing on a sprite (at its natural size). Fails for a missing sprite.
bool StartDrawing(SpriteId id);
void StopDrawing();

void DrawingFont(FontId font);
FontId CurrentDrawingFont();
// Draws UTF-8 text with its box's top-left corner at (x, y).
void DrawText(int x, int y, const std::string& text, Rgba colour = kWhite);
// Size of the text's box in the current drawing font; 0 for an empty text.
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
// Draws an off-screen image at its current size, alpha-blended.
void DrawImage(ImageId image, int x, int y);
// Draws another sprite, at its natural size, alpha-blended.
void DrawSpriteOnto(SpriteId source, int x, int y);

}  // namespace platform
