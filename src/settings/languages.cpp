// The languages: scanning the archive or folder for language files, reading their
// display names, and loading one language into the text table.
#include "settings/languages.h"

#include <filesystem>
#include <system_error>

#include "assets/language_pack.h"
#include "platform/system.h"
#include "settings/key_value_file.h"
#include "settings/text_table.h"

LanguageMapType LanguageMap;
LanguageListState LanguageList;

namespace {

constexpr std::string_view kHeaderGroup = "LANGUAGE FILE";
constexpr std::string_view kDisplayNameKey = "tLangFileNAME";

// Identifiers come from file names and from the preferences file, which the player may
// edit: one plain file name, never a path.
bool IsPlainId(std::string_view id) {
    return !id.empty() && SafeEntryFileName(id) == id && id != "." && id != "..";
}

// A language file is read whole into memory; anything far larger than one is refused.
bool OpenLanguageFile(const std::string& file) {
    return platform::FileSize(file) <= kMaxLanguageFileBytes && OpenKeyValueFile(file);
}

void ReadHeader(const std::string& file, const std::string& id) {
    if (OpenLanguageFile(file)) {
        SelectGroup(kHeaderGroup);
        std::string name = ReadString(kDisplayNameKey, "");
        LanguageMap[name] = LanguageInfo{name, id};
    }
    CloseKeyValueFile();
}

void RebuildLanguageList() {
    LanguageList.Entries.clear();
    for (const auto& [name, info] : LanguageMap)
        LanguageList.Entries.push_back(info);
    LanguageList.Cursor = LanguageList.Entries.empty() ? -1 : 0;
}

void ReadTextsFromOpenFile() {
    ExamineGroups();
    while (NextGroup()) {
        ExamineKeys();
        while (NextKey())
            GameTexts.Set(KeyName(), KeyValue());
    }
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Extracts the current entry into the run's private temporary folder under its plain
// file name only, so no entry name can make us write anywhere else. Returns the file's
// path, or "" when nothing usable was written.
std::string ExtractToTemp(LanguagePack& pack, const std::string& fileName) {
    std::string temp = platform::TempDir();
    if (temp.empty() || fileName.empty()) return "";
    std::string target = temp + fileName;
    int64_t written = pack.WriteEntry(target, kMaxLanguageFileBytes);
    if (written <= 0) {
        if (written == 0) platform::DeleteFile(target);
        return "";
    }
    return target;
}

bool ScanFolder(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string fileName = it->path().filename().string();
        std::string id = LanguageIdOf(fileName);
        if (id.empty()) continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) continue;
        ReadHeader(InFolder(folder, fileName), id);
    }
    return !error;
}

bool ScanArchive(const std::string& path) {
    // An empty file is no archive; libarchive would take it for an empty one.
    if (platform::FileSize(path) <= 0) return false;
    LanguagePack pack;
    if (!pack.Open(path)) return false;
    while (pack.NextEntry()) {
        if (!pack.EntryIsFile()) continue;
        std::string fileName = SafeEntryFileName(pack.EntryName());
        std::string id = LanguageIdOf(fileName);
        if (id.empty()) continue;
        std::string extracted = ExtractToTemp(pack, fileName);
        if (extracted.empty()) continue;
        ReadHeader(extracted, id);
        platform::DeleteFile(extracted);
    }
    return !pack.Failed();
}

}  // namespace

std::string LanguageIdOf(std::string_view fileName) {
    constexpr std::string_view extension = kLanguageExtension;
    if (fileName.size() <= extension.size() || !fileName.ends_with(extension)) return "";
    std::string_view id = fileName.substr(0, fileName.size() - extension.size());
    return IsPlainId(id) ? std::string(id) : "";
}

std::string SystemLocaleName() {
    // Systems too old to name a locale get British English.
    if (platform::OsVersionCode() <= 65) return "en_GB";
    std::string name = platform::LocaleName();
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

bool ScanLanguages(const std::string& path) {
    LanguageMap.clear();
    bool read = platform::DirectoryExists(path) ? ScanFolder(path) : ScanArchive(path);
    RebuildLanguageList();
    return read;
}

bool LoadLanguage(const std::string& path, const std::string& id) {
    if (!IsPlainId(id)) return false;
    const std::string fileName = id + kLanguageExtension;

    if (platform::DirectoryExists(path)) {
        bool opened = OpenLanguageFile(InFolder(path, fileName));
        if (opened) ReadTextsFromOpenFile();
        CloseKeyValueFile();
        return opened;
    }

    if (platform::FileSize(path) <= 0) return false;
    LanguagePack pack;
    if (!pack.Open(path)) return false;
    // The same entries the scan lists: the first file whose plain name matches, wherever
    // the archive keeps it.
    std::string extracted;
    while (extracted.empty() && pack.NextEntry()) {
        if (pack.EntryIsFile() && SafeEntryFileName(pack.EntryName()) == fileName)
            extracted = ExtractToTemp(pack, fileName);
    }
    if (extracted.empty()) return false;
    bool opened = OpenLanguageFile(extracted);
    if (opened) ReadTextsFromOpenFile();
    CloseKeyValueFile();
    platform::DeleteFile(extracted);
    return opened;
}

void SelectLanguage(std::string_view id) {
    const auto& entries = LanguageList.Entries;
    if (entries.empty()) {
        LanguageList.Cursor = -1;
        return;
    }
    int cursor = 0;
    while (cursor + 1 < static_cast<int>(entries.size()) && entries[cursor].Id != id)
        ++cursor;
    LanguageList.Cursor = cursor;
}

void PreviousLanguage() {
    const int count = static_cast<int>(LanguageList.Entries.size());
    if (count == 0) return;
    LanguageList.Cursor = LanguageList.Cursor <= 0 ? count - 1 : LanguageList.Cursor - 1;
}

void NextLanguage() {
    int count = static_cast<int>(LanguageList.Entries.size());
    LanguageList.Cursor = count == 0 ? -1 : (LanguageList.Cursor + 1) % count;
}

const LanguageInfo* CurrentLanguage() {
    int cursor = LanguageList.Cursor;
    if (cursor < 0 || cursor >= static_cast<int>(LanguageList.Entries.size())) return nullptr;
    return &LanguageList.Entries[cursor];
}

bool HasLanguage(std::string_view id) {
    for (const LanguageInfo& info : LanguageList.Entries)
        if (info.Id == id) return true;
    return false;
}

void ResetLanguages() {
    LanguageMap.clear();
    LanguageList = LanguageListState{};
}
