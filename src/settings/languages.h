// The languages: the list of language files in "Tandrel.languages" (a ZIP archive or a
// folder) and the loading of one of them into the text table.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct LanguageInfo {
    std::string Name;  // display name, "tLangFileNAME" of the file's header ("" when absent)
    std::string Id;    // the file name without ".language", such as "en_GB"
};

// Keyed by display name: a later file with the same name replaces the earlier one. The
// map's order (by display name) is the order the settings panel shows.
using LanguageMapType = std::map<std::string, LanguageInfo, std::less<>>;

struct LanguageListState {
    std::vector<LanguageInfo> Entries;
    int Cursor = -1;  // the current entry; -1 when the list is empty
};

extern LanguageMapType LanguageMap;
extern LanguageListState LanguageList;

inline constexpr const char* kLanguageArchiveName = "Tandrel.languages";
inline constexpr const char* kLanguageExtension = ".language";
// Language files are a few kilobytes; anything past this is not one.
inline constexpr long long kMaxLanguageFileBytes = 16 * 1024 * 1024;

// The user's locale as language_region ("de_DE"); "" when there is none.
std::string SystemLocaleName();

// Fills the language map and LanguageList from the archive or folder at `path`. False
// when it could not be read.
bool ScanLanguages(const std::string& path);
// Fills the text table from identifier + ".language" in the archive or folder at `path`:
// the keys of every group, in file order. False when the file was not found or opened.
bool LoadLanguage(const std::string& path, const std::string& id);
// Puts the LanguageList cursor on the first entry with that identifier, else the last.
void SelectLanguage(std::string_view id);
// Moves the cursor to the next entry, from the last back to the first.
void NextLanguage();
// And back, from the first to the last.
void PreviousLanguage();
// The entry under the cursor, or nullptr for an empty list.
const LanguageInfo* CurrentLanguage();
bool HasLanguage(std::string_view id);

// Empties the map and the list, as at the start of the run (tests).
void ResetLanguages();

// The file name's identifier when it names a language file ("de_DE.language" gives
// "de_DE"; the extension must be exactly that); "" otherwise.
std::string LanguageIdOf(std::string_view fileName);
