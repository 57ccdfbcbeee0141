// Fonts: font files registered for this process, opened by face name.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// Makes a font file's faces available to LoadFont for this process only.
bool RegisterFontFile(const std::string& path);
// Opens slot `font` with the registered face of that family name (exact, else a family
// that begins with the name and a space, else a built-in default face), at a size in
// points converted with DisplayDpi().
bool LoadFont(FontId font, const std::string& face, int points, bool bold);
// The family name the slot really uses, for tests and the run log.
std::string FontFamily(FontId font);

}  // namespace platform
