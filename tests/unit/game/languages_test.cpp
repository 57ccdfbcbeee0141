// Languages and the text table: listing and loading from a ZIP archive and from a folder,
// the cursor of the language list, and entries whose names try to leave the temporary
// folder. Archives are made here with libarchive's writer.
#include "settings/languages.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "assets/language_pack.h"
#include "base/panel_layouts.h"
#include "platform/system.h"
#include "settings/builtin_texts.h"
#include "settings/text_table.h"

namespace {

namespace fs = std::filesystem;

// English language file with a header section giving name and version, two menu texts and one
// settings text. It begins with extra bytes before the first line break; the German file below has
// none. tMenuQUIT and tLangFileVERSION exist only here, which later checks use to see which file a
// text came from.
const std::string kEnglish =
    "\xEF\xBB\xBF\r\n[LANGUAGE FILE]\r\ntLangFileNAME = English (UK)\r\ntLangFileVERSION = 1.0\r\n"
    "[Menu]\r\ntMenuSTART = Start\r\ntMenuQUIT = Quit\r\n[Settings]\r\ntSettingsMUSIC = Music\r\n";
// Written by an editor without a byte-order mark: "ö" is the single byte 0xF6.
const std::string kGerman =
    "[LANGUAGE FILE]\r\ntLangFileNAME = Deutsch\r\n[Menu]\r\ntMenuSTART = Spiel starten\r\n"
    "[Settings]\r\ntSettingsMUSIC = Musik h\xF6ren\r\n";

// Smallest language file whose display name and one text are both `name`, so the list shows which
// file a name came from and the table shows which file was read last.
std::string LanguageNamed(const std::string& name) {
    return "[LANGUAGE FILE]\r\ntLangFileNAME = " + name + "\r\n[Texts]\r\ntWho = " + name + "\r\n";
}

// One member for WriteZip; `folder` makes a directory entry, whose content stays empty.
struct ZipEntry {
    std::string name;
    std::string content;
    bool folder = false;
};

// Builds a ZIP with libarchive from the entries in the given order, storing each name exactly as
// given, so tests can store names with "..", absolute paths and backslashes. A failed ASSERT
// returns from this helper only; gtest records the failure and the calling test carries on.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    struct archive* zip = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(zip), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(zip, path.c_str()), ARCHIVE_OK);
    for (const ZipEntry& e : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, e.folder ? 0755 : 0644);
        // The size goes into the header, so it must be set before archive_write_header; it is zero
        // for folders and empty files.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        ASSERT_EQ(archive_write_header(zip, entry), ARCHIVE_OK) << e.name;
        // Data is written only for non-empty content; archive_write_data returns the count
        // written, which must equal the whole content.
        if (!e.content.empty()) {
            ASSERT_EQ(archive_write_data(zip, e.content.data(), e.content.size()),
                      static_cast<la_ssize_t>(e.content.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the ZIP's central directory, so an archive not closed here would be
    // unreadable.
    ASSERT_EQ(archive_write_close(zip), ARCHIVE_OK);
    archive_write_free(zip);
}

// Reads the whole file as raw bytes; a missing file gives an empty string because the stream fails
// at once.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so shorter content fully replaces longer content; DamagedArchiveNeverCrashes
// relies on this to cut the archive short.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Renders the global list as "id=name" in list order, so one comparison checks order and pairing
// together, e.g. {"de_DE=Deutsch", "en_GB=English (UK)"}.
std::vector<std::string> Listed() {
    std::vector<std::string> listed;
    for (const LanguageInfo& info : LanguageList.Entries)
        listed.push_back(info.Id + "=" + info.Name);
    return listed;
}

// Each test gets a fresh game folder and empty languages and texts.
class Languages : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so parallel runs and separate
        // tests never share files.
        folder_ = fs::temp_directory_path() /
                  ("tandrel-lang-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run with the same pid and test left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The language list and the text table are globals shared by all tests, so both start
        // empty.
        ResetLanguages();
        ClearTextTable();
        // TempDir must name a folder, because TearDown lists it.
        ASSERT_FALSE(platform::TempDir().empty());
    }
    // Loading extracts a language file into TempDir; the loop below fails any test that leaves a
    // .language file there.
    void TearDown() override {
        fs::remove_all(folder_);
        // Every extracted file is deleted after reading.
        for (const auto& item : fs::directory_iterator(platform::TempDir()))
            EXPECT_NE(item.path().extension(), kLanguageExtension) << item.path();
        ResetLanguages();
        ClearTextTable();
    }
    // Path of the archive inside the test folder; folder tests use the same name for a directory
    // instead.
    std::string Archive() const { return (folder_ / kLanguageArchiveName).string(); }

    fs::path folder_;
};

// The flag picture and README are not listed. The list is sorted by display name, so Deutsch comes
// before English (UK) although the archive stores en_GB first.
TEST_F(Languages, ArchiveListsEveryLanguageByDisplayName) {
    WriteZip(Archive(), {{"en_GB.language", kEnglish},
                         {"en_GB.flag", "picture"},
                         {"de_DE.language", kGerman},
                         {"README.txt", "hello"}});
    EXPECT_TRUE(ScanLanguages(Archive()));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"de_DE=Deutsch", "en_GB=English (UK)"}));
    // Lookup is by exact id only.
    EXPECT_TRUE(HasLanguage("de_DE"));
    // There is no partial match: Austrian German does not fall back to German.
    EXPECT_FALSE(HasLanguage("de_AT"));
    EXPECT_FALSE(HasLanguage("de"));
}

// Loading merges into the table: keys the new language has overwrite, and keys it lacks keep the
// earlier language's values.
TEST_F(Languages, LoadingFillsTheTableAndKeepsTextsTheNewLanguageLacks) {
    WriteZip(Archive(), {{"en_GB.language", kEnglish}, {"de_DE.language", kGerman}});
    // The id is the entry name without ".language".
    ASSERT_TRUE(LoadLanguage(Archive(), "en_GB"));
    EXPECT_EQ(Text("tMenuQUIT"), "Quit");
    EXPECT_EQ(Text("tLangFileNAME"), "English (UK)");  // header keys are texts too

    ASSERT_TRUE(LoadLanguage(Archive(), "de_DE"));
    EXPECT_EQ(Text("tMenuSTART"), "Spiel starten");
    // The file holds a single byte for "ö", but Text returns a two-byte sequence, so a file
    // without the leading bytes is converted as it is read.
    EXPECT_EQ(Text("tSettingsMUSIC"), "Musik h\xC3\xB6ren");
    EXPECT_EQ(Text("tMenuQUIT"), "Quit");  // German has none: English stays
    // tLangFileVERSION exists only in the English file, so header keys also stay when the next
    // language lacks them.
    EXPECT_EQ(Text("tLangFileVERSION"), "1.0");
}

// Loads from a plain folder rather than an archive. The file tests three things: lines before
// "[LANGUAGE FILE]" are dropped, and section names do not scope keys, so tTwice in [A] and in [B]
// is one key.
TEST_F(Languages, LanguageFileReadingRules) {
    WriteBytes(folder_ / "x.language",
               "tAbove = never read\r\n[LANGUAGE FILE]\r\ntLangFileNAME=X\r\n[A]\r\n; note\r\n"
               "tTwice = first\r\ntCase = lower\r\n[B]\r\ntTwice = second\r\ntCASE = upper\r\n");
    ASSERT_TRUE(LoadLanguage(folder_.string(), "x"));
    // Uses Contains rather than Text, because Text on a missing key would add it (see
    // MissingKeyReadsEmptyAndStaysInTheTable).
    EXPECT_FALSE(GameTexts.Contains("tAbove"));
    EXPECT_EQ(Text("tTwice"), "second");  // the last value read wins
    EXPECT_EQ(Text("tCase"), "lower");    // text keys keep their case
    EXPECT_EQ(Text("tCASE"), "upper");
}

TEST_F(Languages, EntriesWithPathsNeverWriteOutsideTheTemporaryFolder) {
    const std::string tag = std::to_string(getpid());
    // `escaped` lies above the temporary folder, on the path the ".." entry points to; `absolute`
    // is the exact path the absolute entry names.
    const fs::path escaped = fs::path(platform::TempDir()).parent_path().parent_path() /
                             ("tandrel-evil-" + tag + ".language");
    const fs::path absolute = folder_ / ("abs-" + tag + ".language");
    // Files already where a careless extraction would write (and then delete) them.
    WriteBytes(escaped, "player's file");
    WriteBytes(absolute, "player's file");
    // The entries are a relative climb, an absolute path, a nested path, backslash separators, and
    // "sub/..", which has no plain last part.
    WriteZip(Archive(), {{"../tandrel-evil-" + tag + ".language", LanguageNamed("Evil")},
                         {absolute.string(), LanguageNamed("Absolute")},
                         {"sub/dir/de_DE.language", kGerman},
                         {"..\\..\\win-" + tag + ".language", LanguageNamed("Backslash")},
                         {"sub/..", "x"}});

    // The reader sees the names as stored.
    LanguagePack pack;
    // LanguagePack itself returns names unchanged, so cleaning them is the languages layer's job.
    ASSERT_TRUE(pack.Open(Archive()));
    ASSERT_TRUE(pack.NextEntry());
    EXPECT_EQ(pack.EntryName(), "../tandrel-evil-" + tag + ".language");
    pack.Close();

    EXPECT_TRUE(ScanLanguages(Archive()));
    EXPECT_TRUE(LoadLanguage(Archive(), "de_DE"));
    // Each entry loads under its plain last part; only an id that itself holds ".." is refused.
    EXPECT_TRUE(LoadLanguage(Archive(), "abs-" + tag));
    EXPECT_TRUE(LoadLanguage(Archive(), "win-" + tag));
    EXPECT_FALSE(LoadLanguage(Archive(), "../tandrel-evil-" + tag));

    EXPECT_EQ(ReadBytes(escaped), "player's file");
    EXPECT_EQ(ReadBytes(absolute), "player's file");
    // Only `escaped` is removed here; `absolute` lies inside folder_ and goes in TearDown.
    fs::remove(escaped);
    // Each is listed under its plain name, read from inside the temporary folder.
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"abs-" + tag + "=Absolute", "win-" + tag + "=Backslash",
                                        "de_DE=Deutsch", "tandrel-evil-" + tag + "=Evil"}));
    // The last load read the "Backslash" file, which has no tMenuSTART, so the German value stays.
    EXPECT_EQ(Text("tMenuSTART"), "Spiel starten");
}

TEST_F(Languages, OnlyPlainFilesEndingExactlyInDotLanguageAreListed) {
    // The literal is split because a hex escape consumes every following hex digit, and "a" would
    // join \xE7.
    WriteZip(Archive(), {{"fr_FR.LANGUAGE", LanguageNamed("Fran\xE7"
                                                          "ais")},
                         {"es_ES.Language", LanguageNamed("Espa\xF1ol")},
                         {"folder.language/", "", true},
                         {".language", LanguageNamed("No id")},
                         {"empty.language", ""},
                         {"it_IT.language.bak", LanguageNamed("Italiano")},
                         {"nl_NL.language", LanguageNamed("Nederlands")}});
    // The extension match is case-sensitive. A folder entry, a name that is only ".language"
    // (empty id), an empty file and a name with text after ".language" are all skipped.
    EXPECT_TRUE(ScanLanguages(Archive()));
    EXPECT_EQ(Listed(), std::vector<std::string>{"nl_NL=Nederlands"});
    // Unlisted files also fail to load; for the empty file, loading fails even by exact name.
    EXPECT_FALSE(LoadLanguage(Archive(), "fr_FR"));
    EXPECT_FALSE(LoadLanguage(Archive(), "empty"));
}

// Of two files with the same display name, only the one scanned later (b) is listed. A file
// without the header is listed with an empty name, which sorts first.
TEST_F(Languages, SameDisplayNameKeepsTheFileScannedLastAndHeaderlessFilesHaveNoName) {
    WriteZip(Archive(), {{"a.language", LanguageNamed("Same")},
                         {"b.language", LanguageNamed("Same")},
                         {"plain.language", "[Texts]\r\ntWho = nobody\r\n"}});
    EXPECT_TRUE(ScanLanguages(Archive()));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"plain=", "b=Same"}));
}

TEST_F(Languages, FolderOfLooseFilesServesListingAndLoading) {
    // A folder with the archive's name serves in the archive's place.
    const fs::path languages = folder_ / kLanguageArchiveName;
    // A directory named like a language file is neither listed nor loadable.
    fs::create_directories(languages / "sub.language");
    WriteBytes(languages / "en_GB.language", kEnglish);
    WriteBytes(languages / "de_DE.language", kGerman);
    WriteBytes(languages / "fr_FR.LANGUAGE", LanguageNamed("Fran\xE7"
                                                           "ais"));
    WriteBytes(languages / "notes.txt", "x");

    EXPECT_TRUE(ScanLanguages(languages.string()));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"de_DE=Deutsch", "en_GB=English (UK)"}));
    EXPECT_TRUE(LoadLanguage(languages.string(), "de_DE"));
    EXPECT_EQ(Text("tMenuSTART"), "Spiel starten");
    // A trailing slash on the folder path is accepted.
    EXPECT_TRUE(LoadLanguage(languages.string() + "/", "en_GB"));
    EXPECT_EQ(Text("tMenuSTART"), "Start");
    EXPECT_FALSE(LoadLanguage(languages.string(), "fr_FR"));
    EXPECT_FALSE(LoadLanguage(languages.string(), "sub"));
}

// Ids that are empty, contain "..", or contain a separator or line break are refused for both a
// folder and an archive. This holds even though a matching file exists one level up and the zip
// holds sub/outside.language.
TEST_F(Languages, IdentifiersThatAreNotPlainNamesLoadNothing) {
    const fs::path languages = folder_ / kLanguageArchiveName;
    fs::create_directories(languages);
    WriteBytes(folder_ / "outside.language", kEnglish);
    WriteZip((folder_ / "zip").string(), {{"sub/outside.language", kEnglish}});
    // Each literal is copied into a std::string, because the braced list holds const char*.
    for (const std::string id : {"", "../outside", "..", "a/b", "a\\b", "a\nb"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(LoadLanguage(languages.string(), id));
        EXPECT_FALSE(LoadLanguage((folder_ / "zip").string(), id));
    }
    // An empty table shows that none of the refused loads added anything.
    EXPECT_EQ(GameTexts.Size(), 0u);
}

struct BrokenArchive {
    const char* what;
    // An empty optional means no file is written at all.
    std::optional<std::string> bytes;  // none: no file at all
};

class BrokenLanguageArchive : public Languages,
                              public ::testing::WithParamInterface<BrokenArchive> {};

// Each broken case must give a failed scan, an empty list, no current entry, a failed load and an
// empty table.
TEST_P(BrokenLanguageArchive, ListsNothingAndLoadsNothing) {
    if (GetParam().bytes) WriteBytes(Archive(), *GetParam().bytes);
    EXPECT_FALSE(ScanLanguages(Archive()));
    EXPECT_TRUE(LanguageList.Entries.empty());
    EXPECT_EQ(CurrentLanguage(), nullptr);
    EXPECT_FALSE(LoadLanguage(Archive(), "en_GB"));
    EXPECT_EQ(GameTexts.Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BrokenLanguageArchive,
    ::testing::Values(BrokenArchive{"Missing", std::nullopt}, BrokenArchive{"EmptyFile", ""},
                      BrokenArchive{"NotAnArchive", kEnglish},
                      BrokenArchive{"OnlyALocalHeaderSignature", std::string("PK\x03\x04", 4)}),
    [](const ::testing::TestParamInfo<BrokenArchive>& info) {
        // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
        return std::string(info.param.what);
    });

// Nothing is checked: the test passes if no cut or damaged archive crashes or hangs the scan or
// the load. Some damaged copies may still read correctly.
TEST_F(Languages, DamagedArchiveNeverCrashes) {
    WriteZip(Archive(), {{"en_GB.language", kEnglish}, {"de_DE.language", kGerman}});
    const std::string whole = ReadBytes(Archive());
    // Cut short at every length, and with bytes flipped through the middle.
    for (size_t length = 0; length < whole.size(); length += 7) {
        WriteBytes(Archive(), whole.substr(0, length));
        ScanLanguages(Archive());
        LoadLanguage(Archive(), "en_GB");
    }
    for (size_t at = 0; at < whole.size(); at += 5) {
        // Each copy starts from the intact bytes, so exactly one byte differs per round.
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        WriteBytes(Archive(), damaged);
        ScanLanguages(Archive());
        LoadLanguage(Archive(), "de_DE");
    }
}

// ---------------------------------------------------------------------------------------
// The language list's cursor

struct CursorCase {
    const char* what;
    std::vector<std::string> ids;
    std::string select;
    // Cursor index expected after selecting; -1 when the list has no entry.
    int expected;
};

class LanguageCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(LanguageCursor, SelectLanguageStopsOnTheMatchOrTheLastEntry) {
    // This fixture does not reset the globals, so the test resets them itself, both before and
    // after.
    ResetLanguages();
    for (const std::string& id : GetParam().ids)
        LanguageList.Entries.push_back({id + "!", id});
    // From the cases: the cursor stops at the first exact, case-sensitive id match, ends on the
    // last entry when none matches, and is -1 for an empty list.
    SelectLanguage(GetParam().select);
    EXPECT_EQ(LanguageList.Cursor, GetParam().expected);
    ResetLanguages();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageCursor,
    ::testing::Values(CursorCase{"First", {"de_DE", "en_GB", "fr_FR"}, "de_DE", 0},
                      CursorCase{"Middle", {"de_DE", "en_GB", "fr_FR"}, "en_GB", 1},
                      CursorCase{"MissingGivesLast", {"de_DE", "en_GB", "fr_FR"}, "it_IT", 2},
                      CursorCase{"ExactCaseOnly", {"de_DE", "en_GB", "fr_FR"}, "EN_GB", 2},
                      CursorCase{"FirstOfTwoSameIds", {"en_GB", "en_GB"}, "en_GB", 0},
                      CursorCase{"EmptyListHasNoCurrentEntry", {}, "en_GB", -1}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.what); });

// On an empty list NextLanguage leaves no current entry; otherwise it advances the cursor and
// wraps from the last entry to the first.
TEST(LanguageList, NextLanguageWrapsFromLastToFirst) {
    ResetLanguages();
    NextLanguage();
    EXPECT_EQ(CurrentLanguage(), nullptr);
    LanguageList.Entries = {{"Deutsch", "de_DE"}, {"English", "en_GB"}};
    SelectLanguage("en_GB");
    NextLanguage();
    ASSERT_NE(CurrentLanguage(), nullptr);
    EXPECT_EQ(CurrentLanguage()->Id, "de_DE");
    NextLanguage();
    EXPECT_EQ(CurrentLanguage()->Id, "en_GB");
    ResetLanguages();
}

// ---------------------------------------------------------------------------------------
// Text table and locale

TEST(TextTable, MissingKeyReadsEmptyAndStaysInTheTable) {
    // Text on a missing key inserts an empty entry and returns a reference to it.
    TextTable table;
    EXPECT_EQ(table.Text("tMenuSTART"), "");
    EXPECT_TRUE(table.Contains("tMenuSTART"));
    // Keeps that reference across one Set and 2000 inserts; the check below shows that Set updates
    // the entry in place and that growing the table never moves it.
    const std::string& start = table.Text("tMenuSTART");
    table.Set("tMenuSTART", "Start");
    for (int i = 0; i < 2000; ++i)
        table.Set("tKey" + std::to_string(i), "x");
    EXPECT_EQ(start, "Start");                // a text handed out follows later loads
    // Keys are case-sensitive.
    EXPECT_EQ(table.Text("tmenustart"), "");  // keys compare with their case
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
}

// Without a language, or with one that lacks keys, the menus and error messages still
// have words: the English built into the game. A key the loaded language has wins; a key
// nobody knows stays empty.
TEST_F(Languages, MenuAndErrorTextsFallBackToTheBuiltInEnglish) {
    // A named pipe with no writer, where a plain open for reading would block.
    const std::string pipe = (folder_ / "pipe.languages").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ScanLanguages(pipe));  // refused at once, not waited on
    EXPECT_FALSE(LoadLanguage(pipe, "en_GB"));
    // Nothing is loaded, so the built-in English answers; "Play" differs from the file's "Start",
    // which shows where the text came from.
    EXPECT_EQ(Text("tMenuSTART"), "Play");
    EXPECT_EQ(Text("tErrorERROR"), "Error");
    EXPECT_EQ(Text("tErrorASSET"), "A game file is missing or damaged. Please reinstall Tandrel.");
    EXPECT_EQ(Text("tNoSuchKEY"), "");

    WriteZip(Archive(), {{"de_DE.language", kGerman}});
    // Clears what the lookups above left, so tMenuQUIT below can only come from the built-in
    // texts.
    ClearTextTable();
    ASSERT_TRUE(LoadLanguage(Archive(), "de_DE"));
    EXPECT_EQ(Text("tMenuSTART"), "Spiel starten");
    EXPECT_EQ(Text("tMenuQUIT"), "Quit");  // German has none
    // The built-in table has one entry per key in layout::kTextKeys, and none of them is empty.
    EXPECT_EQ(kBuiltinTextCount, std::size(layout::kTextKeys));
    for (size_t i = 0; i < kBuiltinTextCount; ++i)
        EXPECT_FALSE(kBuiltinTexts[i].text.empty()) << kBuiltinTexts[i].key;
}

// Follows LC_ALL: the part before "." is kept, "-" becomes "_", and "C" gives an empty name. The
// original LC_ALL is put back afterwards.
TEST(SystemLocale, NamesTheLocaleWithAnUnderscore) {
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    const std::string savedValue = saved ? saved : "";
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de_DE"}, {"en-US", "en_US"}, {"C", ""}};
    for (const auto& [value, expected] : cases) {
        setenv("LC_ALL", value, 1);
        EXPECT_EQ(SystemLocaleName(), expected) << value;
    }
    if (saved) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// ---------------------------------------------------------------------------------------
// The archive reader itself

class LanguagePackFiles : public Languages {};

TEST_F(LanguagePackFiles, WalksNamesAndKindsAndWritesEntriesWhole) {
    // 5 MiB + 123 bytes is two full 2 MiB chunks plus a third of just over 1 MiB.
    std::string big(5 * 1024 * 1024 + 123, '\0');  // spans three 2 MiB chunks
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteZip(Archive(), {{"flags/", "", true}, {"big.bin", big}, {"en_GB.language", kEnglish}});

    LanguagePack pack;
    ASSERT_TRUE(pack.Open(Archive()));
    std::vector<std::string> walked;
    // A single pass in archive order; the folder entry reports as a folder only, and the files as
    // files only.
    while (pack.NextEntry())
        walked.push_back(pack.EntryName() + (pack.EntryIsFolder() ? " folder" : "") +
                         (pack.EntryIsFile() ? " file" : ""));
    EXPECT_FALSE(pack.Failed());
    EXPECT_EQ(walked,
              (std::vector<std::string>{"flags/ folder", "big.bin file", "en_GB.language file"}));

    const std::string target = (folder_ / "out").string();
    // WriteEntry finds an entry by name even after the walk has ended, and returns the bytes
    // written. It overwrites the target, so the second read sees only kEnglish.
    EXPECT_EQ(pack.WriteEntry("big.bin", target), static_cast<int64_t>(big.size()));
    EXPECT_EQ(ReadBytes(target), big);
    EXPECT_EQ(pack.WriteEntry("en_GB.language", target), static_cast<int64_t>(kEnglish.size()));
    EXPECT_EQ(ReadBytes(target), kEnglish);
    // An unknown name and a folder both give -1.
    EXPECT_EQ(pack.WriteEntry("missing", target), -1);
    EXPECT_EQ(pack.WriteEntry("flags/", target), -1);
}

TEST_F(LanguagePackFiles, FailedWriteLeavesNoPartialFile) {
    WriteZip(Archive(), {{"big.bin", std::string(3 * 1024 * 1024, 'x')}});
    LanguagePack pack;
    ASSERT_TRUE(pack.Open(Archive()));
    const std::string target = (folder_ / "out").string();
    // Past the limit: stopped after the first chunk and the partial file deleted.
    EXPECT_EQ(pack.WriteEntry("big.bin", target, 1024 * 1024), -1);
    EXPECT_FALSE(fs::exists(target));
    // A target that cannot be created.
    WriteBytes(folder_ / "plain", "x");
    // The target's parent is a regular file, so the target cannot be created.
    EXPECT_EQ(pack.WriteEntry("big.bin", (folder_ / "plain" / "out").string()), -1);
    // The same entry cannot be written twice in one pass.
    ASSERT_TRUE(pack.Open(Archive()));
    ASSERT_TRUE(pack.NextEntry());
    // Without a name, WriteEntry writes the entry NextEntry stopped on; once its data is read, a
    // second call gets -1.
    EXPECT_EQ(pack.WriteEntry(target), 3 * 1024 * 1024);
    EXPECT_EQ(pack.WriteEntry(target), -1);
}

// Keeps the text after the last "/" or "\". The result is empty when that part is empty, ".",
// "..", or contains a carriage return.
TEST(SafeEntryFileName, KeepsOnlyAPlainLastPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.language", "de_DE.language"},
        {"sub/dir/de_DE.language", "de_DE.language"},
        {"../x.language", "x.language"},
        {"/etc/x.language", "x.language"},
        {"a\\b\\x.language", "x.language"},
        {"dir/", ""},
        {"..", ""},
        {"a/.", ""},
        {"bad\rname", ""},
        {"", ""}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(SafeEntryFileName(name), expected) << name;
}

}  // namespace
