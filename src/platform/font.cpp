// Fonts: registered font files looked up by family name, opened with SDL_ttf at the
// display's DPI. Each slot also knows its text box (see TextBox below).
#include "platform/font.h"

#include <SDL_ttf.h>
#include <strings.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/font_internal.h"
#include "platform/platform_internal.h"
#include "platform/screen.h"
#include "platform/system.h"

namespace platform {

namespace {

struct RegisteredFace {
    std::string path;
    long index = 0;
    std::string family;
};

// Used only when no font file was registered at all, so text still appears.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<RegisteredFace> registered;
std::array<internal::FontSlot, internal::kFontSlots> slots;

bool StartsWithWord(const std::string& family, const std::string& name) {
    return family.size() > name.size() &&
           strncasecmp(family.c_str(), name.c_str(), name.size()) == 0 &&
           family[name.size()] == ' ';
}

// The face a requested name means: the family of that name, else a family that begins
// with the name and a space ("Baloo" finds "Baloo 2"), else the first registered face.
const RegisteredFace* Resolve(const std::string& face) {
    for (const RegisteredFace& candidate : registered)
        if (strcasecmp(candidate.family.c_str(), face.c_str()) == 0) return &candidate;
    for (const RegisteredFace& candidate : registered)
        if (StartsWithWord(candidate.family, face)) return &candidate;
    return registered.empty() ? nullptr : &registered.front();
}

// Highest ink above and lowest ink below the baseline among `letters`, in pixels.
bool InkExtent(TTF_Font* font, const char32_t* letters, bool top, int& extent) {
    bool found = false;
    for (const char32_t* letter = letters; *letter; ++letter) {
        int minX, maxX, minY, maxY, advance;
        if (!TTF_GlyphIsProvided32(font, *letter) ||
            TTF_GlyphMetrics32(font, *letter, &minX, &maxX, &minY, &maxY, &advance) != 0)
            continue;
        int value = top ? maxY : minY;
        if (!found || (top ? value > extent : value < extent)) extent = value;
        found = true;
    }
    return found;
}

}  // namespace

namespace internal {

const FontSlot* Font(FontId font) {
    if (font < 0 || font >= kFontSlots || !slots[font].font) return nullptr;
    return &slots[font];
}

void ShutdownFonts() {
    for (FontSlot& slot : slots) {
        if (slot.font && TTF_WasInit()) TTF_CloseFont(slot.font);
        slot = FontSlot{};
    }
    registered.clear();
}

}  // namespace internal

bool RegisterFontFile(const std::string& path) {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) return false;
    long faces = TTF_FontFaces(probe);
    TTF_CloseFont(probe);
    bool any = false;
    for (long index = 0; index < faces && index < 64; ++index) {
        TTF_Font* face = TTF_OpenFontIndex(path.c_str(), 12, index);
        if (!face) continue;
        const char* family = TTF_FontFaceFamilyName(face);
        registered.push_back({path, index, family ? family : ""});
        TTF_CloseFont(face);
        any = true;
    }
    return any;
}

bool LoadFont(FontId font, const std::string& face, int points, bool bold) {
    if (font < 0 || font >= internal::kFontSlots || points <= 0 || points > 1000) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    internal::FontSlot& slot = slots[font];
    if (slot.font) TTF_CloseFont(slot.font);
    slot = internal::FontSlot{};

    // The character height in pixels is the point size at the display's DPI, rounded.
    int pixels = static_cast<int>(std::lround(points * DisplayDpi() / 72.0));
    const RegisteredFace* chosen = Resolve(face);
    TTF_Font* opened = nullptr;
    std::string family;
    if (chosen) {
        opened = TTF_OpenFontIndex(chosen->path.c_str(), pixels, chosen->index);
        family = chosen->family;
    } else if (FileExists(kFallbackFont)) {
        opened = TTF_OpenFont(kFallbackFont, pixels);
        if (opened && TTF_FontFaceFamilyName(opened)) family = TTF_FontFaceFamilyName(opened);
    }
    if (!opened) return false;
    TTF_SetFontStyle(opened, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(opened, 1);

    slot.font = opened;
    slot.family = family;
    slot.lineHeight = TTF_FontHeight(opened);
    // The text box runs from the top of accented capitals to the bottom of descenders,
    // plus a pixel each side for antialiasing. Fonts like Baloo 2 have a line box far
    // taller than their letters (129 px against about 65 px of ink at 80 px), which would
    // push every label low in its strip and clip descenders.
    int top = 0, bottom = 0;
    if (InkExtent(opened, U"\u00C0\u00C9\u00D6\u00C5Hbdfhkl", true, top) &&
        InkExtent(opened, U"gjpqy\u00C7", false, bottom) && top > bottom) {
        slot.boxTop = std::max(0, TTF_FontAscent(opened) - top - 1);
        slot.boxHeight = std::min(slot.lineHeight - slot.boxTop, top - bottom + 2);
    } else {
        slot.boxTop = 0;
        slot.boxHeight = slot.lineHeight;
    }
    return true;
}

std::string FontFamily(FontId font) {
    const internal::FontSlot* slot = internal::Font(font);
    return slot ? slot->family : "";
}

}  // namespace platform
