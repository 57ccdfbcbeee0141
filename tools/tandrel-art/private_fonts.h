// Makes text in the pictures come from the game's own font files: fontconfig is pointed at a
// generated configuration that knows only those files, so there is nothing to fall back to.
#pragma once

#include <string>

namespace art {

// Must run before anything else touches fontconfig (librsvg, pango, cairo).
// Writes `workDir`/fonts.conf listing only `fontDir`, and checks that `family` resolves there.
bool UsePrivateFonts(const std::string& fontDir, const std::string& workDir,
                     const std::string& family, std::string& error);

}  // namespace art
