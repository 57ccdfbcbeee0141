// Drawing onto a sprite's own pixels: text rendered by SDL_ttf and pictures, each blended
// "over" in straight alpha so text on a transparent sprite keeps clean edges.
#include "platform/drawing.h"

#include <cstring>

#include "platform/font_internal.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

// The sprite being drawn on, shared by every drawing call until StopDrawing, or until the sprite
// is found gone.
SpriteId target = kNoSprite;
// Starts at -1, for which Font returns null, so text draws nothing and measures 0 until
// DrawingFont picks a slot.
FontId currentFont = -1;

// Looks the sprite up on each call and forgets it once it is gone, so later calls stop early.
internal::Picture* Target() {
    if (target == kNoSprite) return nullptr;
    internal::Picture* picture = internal::SpritePicture(target);
    if (!picture) target = kNoSprite;
    return picture;
}

}  // namespace

bool StartDrawing(SpriteId id) {
    // A missing sprite also clears any earlier target, rather than leaving drawing on it.
    target = internal::SpritePicture(id) ? id : kNoSprite;
    return target != kNoSprite;
}

void StopDrawing() {
    target = kNoSprite;
}

void DrawingFont(FontId font) {
    currentFont = font;
}

FontId CurrentDrawingFont() {
    return currentFont;
}

void DrawText(int x, int y, const std::string& text, Rgba colour) {
    internal::Picture* picture = Target();
    const internal::FontSlot* font = internal::Font(currentFont);
    if (!picture || !font || text.empty() || colour.a == 0) return;
    // The text is rendered fully opaque; the colour's alpha is applied only when blending.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font->font, text.c_str(),
                                                   SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!rendered) return;
    internal::Picture glyphs;
    // Converts only when the surface is not already ARGB8888; the copy is freed inside this block,
    // and the original after it.
    SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? rendered
                            : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        glyphs.width = argb->w;
        glyphs.height = argb->h;
        glyphs.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
        SDL_LockSurface(argb);
        // Copied row by row because a surface's pitch can be wider than width × 4 bytes.
        for (int row = 0; row < argb->h; ++row)
            std::memcpy(glyphs.Row(row), static_cast<const char*>(argb->pixels) + row * argb->pitch,
                        static_cast<size_t>(argb->w) * 4);
        SDL_UnlockSurface(argb);
        if (argb != rendered) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(rendered);
    // The colour's own alpha (the greyed-out texts) scales the glyphs' coverage.
    internal::BlendOver(*picture, glyphs, x, y - font->boxTop, colour.a);
    // The rendered line is placed boxTop rows higher, so the top of the text box lands at y: with
    // boxTop 20 and y 10, the line starts at row -10.
    internal::SpriteChanged(target);
}

int TextWidth(const std::string& text) {
    const internal::FontSlot* font = internal::Font(currentFont);
    int width = 0, height = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font->font, text.c_str(), &width, &height) != 0)
        return 0;
    return width;
}

int TextHeight(const std::string& text) {
    const internal::FontSlot* font = internal::Font(currentFont);
    if (!font || text.empty()) return 0;
    // Every non-empty text gives the same height, the font's box height, whatever letters it
    // holds.
    return font->boxHeight;
}

void DrawImage(ImageId image, int x, int y) {
    internal::Picture* picture = Target();
    // Holding the shared pointer keeps the picture alive during the blend even if the image is
    // freed on another thread meanwhile.
    const std::shared_ptr<const internal::Picture> source = internal::ImagePicture(image);
    if (!picture || !source) return;
    internal::BlendOver(*picture, *source, x, y);
    internal::SpriteChanged(target);
}

void DrawSpriteOnto(SpriteId source, int x, int y) {
    internal::Picture* picture = Target();
    internal::Picture* from = internal::SpritePicture(source);
    if (!picture || !from) return;
    // A sprite drawn onto itself is blended from a copy, so its pixels are not read while they are
    // being overwritten.
    if (source == target) {
        internal::Picture copy = *from;
        internal::BlendOver(*picture, copy, x, y);
    } else {
        internal::BlendOver(*picture, *from, x, y);
    }
    internal::SpriteChanged(target);
}

}  // namespace platform
