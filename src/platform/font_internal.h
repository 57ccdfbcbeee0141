// Font slots as the drawing code sees them. Private to src/platform.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "platform/types.h"

namespace platform::internal {

constexpr int kFontSlots = 32;

struct FontSlot {
    TTF_Font* font = nullptr;
    std::string family;
    int lineHeight = 0;
    // The text box: its top as a row of SDL_ttf's rendered line, and its height.
    int boxTop = 0;
    int boxHeight = 0;
};

const FontSlot* Font(FontId font);

}  // namespace platform::internal
