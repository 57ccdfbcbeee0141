// Upper case for UTF-8 texts, as the settings panel shows language names: ASCII, the
// Latin-1 letters, Latin Extended-A, Greek and Cyrillic, whatever the system's locale.
#pragma once

#include <string>
#include <string_view>

std::string UpperCase(std::string_view text);
