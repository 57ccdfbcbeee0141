// The English texts built into the game, taken from its English language file when the
// game is built: every menu text and error message still has words when a language file
// lacks a key or no language loads at all.
#pragma once

#include <cstddef>
#include <string_view>

struct BuiltinText {
    std::string_view key;
    std::string_view text;
};

extern const BuiltinText kBuiltinTexts[];
extern const size_t kBuiltinTextCount;
