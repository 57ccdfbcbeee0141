// The text table: every text the game shows, by key, filled from the language files.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "settings/builtin_texts.h"

class TextTable {
  public:
    // `fallback` answers for keys no language file has filled in.
    explicit TextTable(std::span<const BuiltinText> fallback = {});
    // The text of a key (exact case). A key no loaded language had reads as its fallback
    // text, or else as the empty text, and stays in the table with it; the reference stays
    // valid, and follows later loads, until Clear.
    const std::string& Text(std::string_view key);
    void Set(std::string_view key, std::string_view text);
    bool Contains(std::string_view key) const;
    size_t Size() const { return texts_.size(); }
    void Clear();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
    std::span<const BuiltinText> fallback_;
};

// The one table of the run, with the built-in English texts as its fallback.
extern TextTable GameTexts;

// GameTexts.Text(key).
const std::string& Text(std::string_view key);
// Empties the table, as at the start of the run (tests).
void ClearTextTable();
