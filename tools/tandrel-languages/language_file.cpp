// Checking one language file (see language_file.h), with the game's own key-value reader.
#include "language_file.h"

#include <algorithm>

namespace languages {

namespace {

// A lone CR or LF would still read, but the game writes CR LF and so do we.
bool HasOnlyCrLfLineEnds(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    }
    return true;
}

}  // namespace

std::string LanguageTexts::Text(std::string_view key) const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->first == key) return it->second;
    }
    return "";
}

std::string LanguageIdFromPath(std::string_view path) {
    constexpr std::string_view kExtension = ".language";
    const size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return "";
    return std::string(name.substr(0, name.size() - kExtension.size()));
}

std::vector<std::string> CheckLanguageFile(std::string_view id, std::string_view bytes,
                                           LanguageTexts& texts) {
    std::vector<std::string> problems;
    texts = LanguageTexts{std::string(id), {}};
    if (!bytes.starts_with("\xEF\xBB\xBF") || bytes.size() <= 3) {
        problems.push_back("does not start with the UTF-8 byte-order mark");
    }
    if (!HasOnlyCrLfLineEnds(bytes)) problems.push_back("has line ends other than CR LF");

    KeyValueFile file;
    file.OpenFromMemory(bytes);
    // The game reads the texts by walking every group's keys in file order.
    if (file.ExamineGroups()) {
        while (file.NextGroup()) {
            if (!file.ExamineKeys()) continue;
            while (file.NextKey())
                texts.texts.emplace_back(file.KeyName(), file.KeyValue());
        }
    }

    if (!file.SelectGroup(kHeaderGroup)) {
        problems.push_back("has no group [" + std::string(kHeaderGroup) + "]");
    } else {
        for (std::string_view key : kHeaderKeys) {
            if (file.ReadString(key, "").empty()) {
                problems.push_back("header key " + std::string(key) + " is missing or empty");
            }
        }
        const std::string langId = file.ReadString("tLangFileLANGID", "");
        if (!langId.empty() && langId != id) {
            problems.push_back("tLangFileLANGID is " + langId + ", the file name says " +
                               std::string(id));
        }
    }
    // The text table is keyed by the exact key name, so the spelling must match to the letter.
    for (std::string_view key : kTextKeys) {
        const bool present =
            std::ranges::any_of(texts.texts, [key](const auto& text) { return text.first == key; });
        if (!present) {
            problems.push_back("has no text " + std::string(key));
        } else if (texts.Text(key).empty()) {
            problems.push_back("text " + std::string(key) + " is empty");
        }
    }
    return problems;
}

}  // namespace languages
