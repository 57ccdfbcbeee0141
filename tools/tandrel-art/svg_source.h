// Prepares a picture's SVG text: shared parts are pulled in with
// <?tandrel-include parts/name.part?>, and a card face's emoji body replaces <?tandrel-emoji?>.
#pragma once

#include <string>

namespace art {

// Reads `source` (relative to `folder`), expands the includes (relative to `folder`, nested
// at most a few levels) and puts `emojiBody` in place of the emoji marker.
bool PrepareSvg(const std::string& folder, const std::string& source, const std::string& emojiBody,
                std::string& svg, std::string& error);

}  // namespace art
