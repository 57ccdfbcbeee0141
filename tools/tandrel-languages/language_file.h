// What every shipped language file must hold, and the check of one file's bytes against it:
// the byte-order mark and CR LF line ends the game's own writer uses, the header group with
// its six keys, and a non-empty text for every key the game looks up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/panel_layouts.h"
#include "settings/key_value_file.h"

namespace languages {

inline constexpr std::string_view kHeaderGroup = "LANGUAGE FILE";
inline constexpr std::string_view kHeaderKeys[] = {
    "tLangFileNAME",   "tLangFileVERSION", "tLangFileDATE",
    "tLangFileAUTHOR", "tLangFileLANGID",  "tLangFileSOFTWARE",
};

// Every text key the menus, panels and messages look up: the panels' own list.
inline constexpr auto& kTextKeys = layout::kTextKeys;

// The texts of one file as the game reads them: every key of every group, last value wins.
struct LanguageTexts {
    std::string id;  // file name without ".language"
    std::vector<std::pair<std::string, std::string>> texts;
    std::string Text(std::string_view key) const;
};

// Checks a file's bytes; returns the problems found (none for a good file) and fills texts.
std::vector<std::string> CheckLanguageFile(std::string_view id, std::string_view bytes,
                                           LanguageTexts& texts);

// "de_DE" from ".../de_DE.language"; empty when the name does not end in ".language".
std::string LanguageIdFromPath(std::string_view path);

}  // namespace languages
