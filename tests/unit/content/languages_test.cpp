// The six shipped languages: each file, read with the game's own key-value reader, has the
// header group with its six keys and a non-empty text under every key the game looks up, in
// the byte form the game writes (byte-order mark, CR LF); their display names differ, so
// the settings panel lists all six; texts wrap cleanly; and the built "Tandrel.languages"
// archive holds exactly these files, byte for byte, as plain ZIP entries.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/panel_layouts.h"
#include "settings/key_value_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(TANDREL_SOURCE_DIR) / "data" / "languages";
const fs::path kArchivePath = fs::path(TANDREL_CONTENT_DIR) / "Tandrel.languages";

const char* const kLanguageIds[] = {"en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL"};

const char* const kHeaderKeys[] = {"tLangFileNAME",   "tLangFileVERSION", "tLangFileDATE",
                                   "tLangFileAUTHOR", "tLangFileLANGID",  "tLangFileSOFTWARE"};

// Every key the main menu, settings, in-game menu, quit confirmation, help, credits, result
// panel and error messages look up: the panels' own list.
const auto& kTextKeys = layout::kTextKeys;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text table a language fills: every key of every group in file order, as the game
// loads it (a later value replaces an earlier one), with how often each key occurs.
struct Loaded {
    std::map<std::string, std::string> texts;
    std::map<std::string, int> occurrences;
};

Loaded LoadLikeTheGame(std::string_view bytes) {
    Loaded loaded;
    KeyValueFile file;
    file.OpenFromMemory(bytes);
    if (!file.ExamineGroups()) return loaded;
    while (file.NextGroup()) {
        if (!file.ExamineKeys()) continue;
        while (file.NextKey()) {
            loaded.texts[file.KeyName()] = file.KeyValue();
            ++loaded.occurrences[file.KeyName()];
        }
    }
    return loaded;
}

class LanguageFile : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        path_ = kSourceDir / (std::string(GetParam()) + ".language");
        ASSERT_TRUE(fs::exists(path_)) << path_;
        bytes_ = ReadBytes(path_);
    }
    fs::path path_;
    std::string bytes_;
};

TEST_P(LanguageFile, IsUtf8WithByteOrderMarkAndCrLfLines) {
    ASSERT_GT(bytes_.size(), 3u);
    // Without the mark the game would read the accented letters as ISO 8859-1.
    EXPECT_EQ(bytes_.substr(0, 3), "\xEF\xBB\xBF");
    for (size_t i = 0; i < bytes_.size(); ++i) {
        if (bytes_[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes_[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (bytes_[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes_.size() && bytes_[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_TRUE(bytes_.ends_with("\r\n"));
}

TEST_P(LanguageFile, HasTheHeaderGroupWithItsSixKeys) {
    KeyValueFile file;
    file.OpenFromMemory(bytes_);
    ASSERT_TRUE(file.SelectGroup("LANGUAGE FILE"));
    for (const char* key : kHeaderKeys) {
        EXPECT_FALSE(file.ReadString(key, "").empty()) << key;
    }
    EXPECT_EQ(file.ReadString("tLangFileLANGID", ""), GetParam());
}

TEST_P(LanguageFile, HasATextForEveryKeyTheGameLooksUp) {
    const Loaded loaded = LoadLikeTheGame(bytes_);
    for (std::string_view key : kTextKeys) {
        // The text table matches keys exactly, so a key spelt in another case is missing.
        const auto found = loaded.texts.find(std::string(key));
        ASSERT_NE(found, loaded.texts.end()) << key;
        EXPECT_FALSE(found->second.empty()) << key;
    }
    for (const auto& [key, count] : loaded.occurrences) {
        EXPECT_EQ(count, 1) << key << " is given more than once";
    }
}

// Long texts are wrapped at single spaces: two spaces make an empty word, and a space before
// a punctuation mark can leave the mark alone at the start of a line.
TEST_P(LanguageFile, TextsWrapOnlyBetweenWords) {
    for (const auto& [key, text] : LoadLikeTheGame(bytes_).texts) {
        EXPECT_EQ(text.find("  "), std::string::npos) << key;
        for (const char* loose : {" :", " ;", " !", " ?", " \xC2\xBB"}) {
            EXPECT_EQ(text.find(loose), std::string::npos) << key << " has \"" << loose << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile, ::testing::ValuesIn(kLanguageIds),
                         [](const auto& info) { return std::string(info.param); });

TEST(LanguageSet, EveryFileIsOneOfTheSixAndEveryDisplayNameIsDistinct) {
    std::set<std::string> ids;
    std::map<std::string, std::string> idByName;
    for (const auto& entry : fs::directory_iterator(kSourceDir)) {
        if (entry.path().extension() != ".language") continue;
        const std::string id = entry.path().stem().string();
        ids.insert(id);
        KeyValueFile file;
        file.OpenFromMemory(ReadBytes(entry.path()));
        ASSERT_TRUE(file.SelectGroup("LANGUAGE FILE")) << id;
        // The game lists languages by display name; a repeated name hides a language.
        const std::string name = file.ReadString("tLangFileNAME", "");
        EXPECT_TRUE(idByName.emplace(name, id).second)
            << id << " and " << idByName[name] << " are both called " << name;
    }
    EXPECT_EQ(ids, std::set<std::string>(std::begin(kLanguageIds), std::end(kLanguageIds)));
}

TEST(LanguageArchive, HoldsExactlyTheSourceFilesAsPlainZipEntries) {
    if (!fs::exists(kArchivePath)) GTEST_SKIP() << kArchivePath << " not built";
    archive* zip = archive_read_new();
    archive_read_support_format_zip(zip);
    ASSERT_EQ(archive_read_open_filename(zip, kArchivePath.c_str(), 65536), ARCHIVE_OK)
        << archive_error_string(zip);
    std::set<std::string> names;
    archive_entry* entry = nullptr;
    int status;
    while ((status = archive_read_next_header(zip, &entry)) == ARCHIVE_OK) {
        const std::string name = archive_entry_pathname(entry);
        EXPECT_EQ(archive_entry_filetype(entry), AE_IFREG) << name;
        // The game lists only entries whose extension is exactly "language".
        ASSERT_TRUE(name.ends_with(".language")) << name;
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        std::string bytes;
        char chunk[8192];
        la_ssize_t n;
        while ((n = archive_read_data(zip, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, size_t(n));
        EXPECT_EQ(n, 0) << name << ": " << archive_error_string(zip);
        EXPECT_TRUE(bytes == ReadBytes(kSourceDir / name)) << name << " differs from its source";
        names.insert(name.substr(0, name.size() - 9));
    }
    EXPECT_EQ(status, ARCHIVE_EOF) << archive_error_string(zip);
    archive_read_free(zip);
    EXPECT_EQ(names, std::set<std::string>(std::begin(kLanguageIds), std::end(kLanguageIds)));
}

// Every key a panel draws is among the keys each language must give a text for.
TEST(PanelLayouts, DrawOnlyKeysEveryLanguageGives) {
    std::vector<std::string_view> drawn;
    for (const layout::Title* title : layout::kTitles)
        drawn.push_back(title->key);
    for (std::span<const layout::TextButton> buttons : layout::kTextButtons)
        for (const auto& button : buttons)
            drawn.push_back(button.key);
    for (const auto& row : layout::settings::kRows)
        drawn.push_back(row.labelKey);
    for (const char* key : layout::settings::kOnOffKeys)
        drawn.push_back(key);
    for (const char* key : layout::settings::kModeKeys)
        drawn.push_back(key);
    for (const char* key : layout::help::kBlockKeys)
        drawn.push_back(key);
    for (const auto& line : layout::credits::kLines)
        if (line.key) drawn.push_back(line.key);
    drawn.push_back(layout::result::kTimeKey);
    drawn.push_back(layout::quit::kQuestionKey);
    const std::set<std::string_view> required(std::begin(kTextKeys), std::end(kTextKeys));
    for (std::string_view key : drawn)
        EXPECT_TRUE(required.count(key)) << key;
}

}  // namespace
