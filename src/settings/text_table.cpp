// The text table: a map from key to text in which a missing key reads as its built-in
// English text, or as empty.
#include "settings/text_table.h"

namespace {
// Sized like the game's other maps; it holds a few hundred texts.
constexpr size_t kTextSlots = 512;
}  // namespace

TextTable GameTexts({kBuiltinTexts, kBuiltinTextCount});

TextTable::TextTable(std::span<const BuiltinText> fallback) : fallback_(fallback) {
    texts_.reserve(kTextSlots);
}

const std::string& TextTable::Text(std::string_view key) {
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        std::string_view text;
        for (const BuiltinText& builtin : fallback_)
            if (builtin.key == key) text = builtin.text;
        found = texts_.emplace(std::string(key), std::string(text)).first;
    }
    return found->second;
}

void TextTable::Set(std::string_view key, std::string_view text) {
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        texts_.emplace(std::string(key), std::string(text));
    } else {
        found->second.assign(text);
    }
}

bool TextTable::Contains(std::string_view key) const {
    return texts_.find(key) != texts_.end();
}

void TextTable::Clear() {
    texts_.clear();
}

const std::string& Text(std::string_view key) {
    return GameTexts.Text(key);
}

void ClearTextTable() {
    GameTexts.Clear();
}
