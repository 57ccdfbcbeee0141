// Key-value text files: reading rules, lookups, walks, the writer's layout and the
// replacement of a file on disk that never leaves it half-written.
#include "settings/key_value_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps every byte as stored, so the CRLF, LF and byte order mark checks below
    // compare exact file contents.
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file into one string; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // Truncating replaces any earlier content, and binary mode writes LF-only or CRLF text exactly
    // as given; an empty view still leaves an empty file behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class KeyValueFileOnDisk : public ::testing::Test {
  protected:
    // Each test gets its own folder, so listings and leftovers seen by one test come only from
    // that test.
    void SetUp() override {
        // The random seed and the test's name both go into the folder name, so tests with
        // different names or runs with different seeds use different folders.
        folder_ =
            fs::temp_directory_path() /
            ("tandrel-kv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left from an earlier run with the same seed and name before the folder
        // is made again.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Turned off first, so a test that stops between switching write failures on and off does
        // not pass them to the next test.
        platform::testing::SimulateWriteFailure(false);
        // Closes the file the free functions still hold before its folder is removed, so no later
        // test starts with it still open.
        CloseKeyValueFile();
        fs::remove_all(folder_);
    }
    // Gives string paths, the form the free functions are called with here.
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    // Bare file names in the order the directory gives them; it is only compared with a single
    // expected name, so order never matters.
    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(folder_))
            names.push_back(item.path().filename().string());
        return names;
    }

    fs::path folder_;
};

// ---------------------------------------------------------------------------------------
// Reading

enum class Read { String, Integer };

// One lookup case: open the bytes from memory, select the listed groups one after another, then
// read one key.
struct ReadCase {
    // Also becomes the test's name through the name generator, so each must be unique and usable
    // as a name.
    const char* what;
    std::string bytes;
    std::vector<std::string> selects;  // SelectGroup calls in order
    Read read;
    std::string key;
    // Parsed with std::stoi for integer reads, so it must be a plain decimal that fits an int.
    std::string defaultValue;  // decimal for integer reads
    // For integer reads this is decimal too; the saturation case uses the largest int32_t, which
    // std::stoi still accepts.
    std::string expected;
};

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

// Each selection replaces the one before, so only the last listed group is in force for the read,
// even when it names a group that does not exist.
TEST_P(ReadingRules, LookUpGivesTheExpectedValue) {
    const ReadCase& c = GetParam();
    KeyValueFile file;
    file.OpenFromMemory(c.bytes);
    for (const std::string& group : c.selects)
        file.SelectGroup(group);
    if (c.read == Read::String) {
        EXPECT_EQ(file.ReadString(c.key, c.defaultValue), c.expected);
    } else {
        // Both sides are ints here, so a read that yields 0 and one that falls back to the default
        // can be told apart.
        EXPECT_EQ(file.ReadInteger(c.key, std::stoi(c.defaultValue)), std::stoi(c.expected));
    }
}

// Three bytes that, at the very start, mark the rest of the text as UTF-8; without them bytes are
// taken as Latin-1.
const std::string kBom = "\xEF\xBB\xBF";

// Group and key names match case-insensitively; reads trim blanks at both ends; a value with no
// leading digits reads as 0 rather than the default, and digits stop at the first other character
// ("3abc" gives 3); a value too large for int32_t saturates; the first of two equal keys wins;
// keys above the first group are seen only with the empty group selected; an unclosed bracket
// still names a group, text after the bracket is dropped, and blanks inside the brackets are part
// of the name.
INSTANTIATE_TEST_SUITE_P(
    KeyValueFile, ReadingRules,
    ::testing::Values(
        ReadCase{"Latin1ByteReadsAsAccentedLetter",
                 "[Info]\r\nTitle=Caf\xE9\r\n",
                 {"Info"},
                 Read::String,
                 "Title",
                 "",
                 "Caf\xC3\xA9"},
        ReadCase{"ByteOrderMarkMeansUtf8",
                 kBom + "[Info]\r\nTitle=Caf\xC3\xA9\r\n",
                 {"Info"},
                 Read::String,
                 "Title",
                 "",
                 "Caf\xC3\xA9"},
        ReadCase{"MalformedUtf8BecomesReplacementCharacter",
                 kBom + "[Info]\r\nTitle=a\xFF"
                        "b\r\n",
                 {"Info"},
                 Read::String,
                 "Title",
                 "",
                 "a\xEF\xBF\xBD"
                 "b"},
        ReadCase{"BlanksAroundEqualsAndCaseOfNames",
                 "[settings]\r\n  MusicVolume \t =  80  \t\r\n",
                 {"Settings"},
                 Read::Integer,
                 "musicvolume",
                 "100",
                 "80"},
        ReadCase{"StringReadsAreTrimmedBothEnds",
                 "[settings]\r\n  Language =  de_DE \t \r\n",
                 {"SETTINGS"},
                 Read::String,
                 "LANGUAGE",
                 "",
                 "de_DE"},
        ReadCase{"WordWithoutDigitsIsZeroNotDefault",
                 "[Settings]\r\nMusic=on\r\n",
                 {"Settings"},
                 Read::Integer,
                 "Music",
                 "1",
                 "0"},
        ReadCase{"DigitsStopAtFirstOtherCharacter",
                 "[Settings]\r\nResolution=3abc\r\n",
                 {"Settings"},
                 Read::Integer,
                 "Resolution",
                 "1",
                 "3"},
        ReadCase{"SignedIntegers", "[S]\r\nA=  -12\r\n", {"S"}, Read::Integer, "A", "0", "-12"},
        ReadCase{"HugeIntegerSaturates",
                 "[S]\r\nA=99999999999999999999\r\n",
                 {"S"},
                 Read::Integer,
                 "A",
                 "0",
                 std::to_string(std::numeric_limits<int32_t>::max())},
        ReadCase{"AbsentKeyGivesDefault",
                 "[Settings]\r\nMusic=0\r\n",
                 {"Settings"},
                 Read::Integer,
                 "Sounds",
                 "-7",
                 "-7"},
        ReadCase{"DuplicateKeyReadsFirst",
                 "[S]\r\nLanguage=fr_FR\r\nLanguage=de_DE\r\n",
                 {"S"},
                 Read::String,
                 "Language",
                 "",
                 "fr_FR"},
        ReadCase{"KeysAboveFirstGroupWithNoGroupSelected",
                 "Top=1\r\n[G]\r\nX=2\r\n",
                 {""},
                 Read::String,
                 "Top",
                 "none",
                 "1"},
        ReadCase{"KeysAboveFirstGroupHiddenFromGroups",
                 "Top=1\r\n[G]\r\nX=2\r\n",
                 {"G"},
                 Read::String,
                 "Top",
                 "none",
                 "none"},
        ReadCase{"KeyOfAnotherGroupNeverFound",
                 "[A]\r\nK=1\r\n[B]\r\nJ=2\r\n",
                 {"B"},
                 Read::String,
                 "K",
                 "none",
                 "none"},
        ReadCase{"MissingGroupHidesGroupSelectedBefore",
                 "[A]\r\nK=1\r\n",
                 {"A", "Missing"},
                 Read::String,
                 "K",
                 "none",
                 "none"},
        ReadCase{"GroupWithoutClosingBracket",
                 "[Settings\r\nMusic=0\r\n",
                 {"Settings"},
                 Read::Integer,
                 "Music",
                 "1",
                 "0"},
        ReadCase{"TextAfterClosingBracketIgnored",
                 "[Settings] old\r\nMusic=0\r\n",
                 {"Settings"},
                 Read::Integer,
                 "Music",
                 "1",
                 "0"},
        ReadCase{"BlanksInsideBracketsBelongToName",
                 "[ Settings ]\r\nMusic=0\r\n",
                 {"Settings"},
                 Read::Integer,
                 "Music",
                 "1",
                 "1"},
        ReadCase{
            "OnlyFirstEqualsSplits", "[G]\r\na = b = c\r\n", {"G"}, Read::String, "a", "", "b = c"},
        ReadCase{
            "CommentLinesAreNotKeys", "[G]\r\n; K=9\r\nK=1\r\n", {"G"}, Read::String, "K", "", "1"},
        ReadCase{"LineWithoutEqualsIsKeyWithEmptyValue",
                 "[G]\nFlag\nNext=1\n",
                 {"G"},
                 Read::String,
                 "Flag",
                 "absent",
                 ""},
        ReadCase{"LastLineWithoutLineEnd", "[G]\r\nK=last", {"G"}, Read::String, "K", "", "last"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.what); });

// One parsing case: raw text and the entries it must become, as kind, name and value.
struct ParseCase {
    const char* what;
    std::string text;
    std::vector<KeyValueEntry> expected;
};

class ParsingRules : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsingRules, LinesBecomeEntries) {
    // Goes straight to the parser, with no decoding step and no group selection in between.
    EXPECT_EQ(ParseKeyValueText(GetParam().text), GetParam().expected);
}

using K = KeyValueEntryKind;

// Blank and whitespace-only lines leave no entry; a comment drops one space after the semicolon
// and keeps the rest; leading indentation is stripped; a value keeps its trailing blanks in
// memory, unlike a read; the key name may be empty; a lone CR ends a line too.
INSTANTIATE_TEST_SUITE_P(
    KeyValueFile, ParsingRules,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"BlankLinesVanish", "\r\n\r\n  \t\r\n[G]\r\n\r\n", {{K::Group, "G", ""}}},
        ParseCase{"CommentLosesOneSpaceOnly",
                  ";one\r\n; two\r\n;  three  \r\n",
                  {{K::Comment, "one", ""}, {K::Comment, "two", ""}, {K::Comment, " three  ", ""}}},
        ParseCase{"IndentedLines",
                  "  \t[G]\r\n\t; c\r\n   k=v\r\n",
                  {{K::Group, "G", ""}, {K::Comment, "c", ""}, {K::Key, "k", "v"}}},
        ParseCase{"ValueKeepsTrailingBlanksInMemory", "k =  v  \r\n", {{K::Key, "k", "v  "}}},
        ParseCase{"EmptyKeyName", "= v\r\n", {{K::Key, "", "v"}}},
        ParseCase{"CarriageReturnLineEnds",
                  "[G]\rk=1\rj=2\r",
                  {{K::Group, "G", ""}, {K::Key, "k", "1"}, {K::Key, "j", "2"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.what); });

// The same text with CRLF and with LF must give equal entries.
TEST(KeyValueFile, LineFeedFileReadsLikeCarriageReturnLineFeedFile) {
    const std::string crlf =
        "; Tandrel Preferences\r\n[Info]\r\nTitle = Tandrel\r\n\r\n[Settings]\r\nMusic = 1\r\n";
    // Built by removing every CR, so the two inputs differ only in their line ends.
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    EXPECT_EQ(ParseKeyValueText(lf), ParseKeyValueText(crlf));
    // Five entries: the comment, [Info], Title, [Settings] and Music; the blank line leaves none.
    EXPECT_EQ(ParseKeyValueText(lf).size(), 5u);
}

// The mark counts only when all three bytes are present.
TEST(KeyValueFile, ByteOrderMarkNeedsMoreThanTwoBytes) {
    // With only two of its bytes, each byte is read as a Latin-1 letter and widened to two UTF-8
    // bytes, so two bytes in give four out.
    EXPECT_EQ(DecodeKeyValueText("\xEF\xBB"), "\xC3\xAF\xC2\xBB");  // two Latin-1 letters
    // The mark alone decodes to empty text.
    EXPECT_EQ(DecodeKeyValueText(kBom), "");
    // A valid four-byte sequence after the mark passes through unchanged.
    EXPECT_EQ(DecodeKeyValueText(kBom + "\xF0\x9F\x8E\xB4"), "\xF0\x9F\x8E\xB4");
    // Overlong forms and surrogates are not UTF-8.
    EXPECT_EQ(DecodeKeyValueText(kBom + "\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Each of the three bytes becomes its own replacement character, nine bytes in all, rather
    // than one replacement for the whole sequence.
    EXPECT_EQ(DecodeKeyValueText(kBom + "\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Before anything is opened, reads return their defaults, writes leave no entries, and every
// selection and walk reports failure.
TEST(KeyValueFile, NothingOpenReadsDefaultsAndIgnoresWrites) {
    KeyValueFile file;
    EXPECT_FALSE(file.SelectGroup("Settings"));
    EXPECT_EQ(file.ReadString("Language", "en_GB"), "en_GB");
    EXPECT_EQ(file.ReadInteger("Music", 1), 1);
    file.WriteString("Language", "de_DE");
    EXPECT_TRUE(file.Entries().empty());
    EXPECT_FALSE(file.ExamineGroups());
    EXPECT_FALSE(file.NextGroup());
    EXPECT_FALSE(file.ExamineKeys());
}

// ---------------------------------------------------------------------------------------
// Walks

TEST(KeyValueFile, WalksVisitGroupsAndTheirKeysInFileOrder) {
    KeyValueFile file;
    // "Above" sits before the first group, so the group walk never shows it; the comment is
    // skipped by the key walk; the empty [Menu] is still visited; both tMenuSTART lines appear in
    // file order.
    file.OpenFromMemory(
        "Above=0\r\n[LANGUAGE FILE]\r\ntLangFileNAME = English \r\n; note\r\n"
        "tLangFileDATE=2024\r\n[Menu]\r\n[Texts]\r\ntMenuSTART=Start\r\ntMenuSTART=Again\r\n");
    std::vector<std::string> seen;
    ASSERT_TRUE(file.ExamineGroups());
    while (file.NextGroup()) {
        seen.push_back("[" + file.GroupName() + "]");
        ASSERT_TRUE(file.ExamineKeys());
        while (file.NextKey())
            seen.push_back(file.KeyName() + "=" + file.KeyValue());
        // Once NextKey has returned false, the key name and value read as empty.
        EXPECT_EQ(file.KeyName(), "");
        EXPECT_EQ(file.KeyValue(), "");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"[LANGUAGE FILE]", "tLangFileNAME=English",
                                              "tLangFileDATE=2024", "[Menu]", "[Texts]",
                                              "tMenuSTART=Start", "tMenuSTART=Again"}));
    // A finished group walk stays finished.
    EXPECT_FALSE(file.NextGroup());
}

// A failed selection leaves no group for ExamineKeys or NextKey; selecting the empty name walks
// only the keys above the first group.
TEST(KeyValueFile, KeyWalkFailsUnderMissingGroupAndCoversTopWithoutGroup) {
    KeyValueFile file;
    file.OpenFromMemory("Top=1\r\n[G]\r\nK=2\r\n");
    EXPECT_FALSE(file.SelectGroup("Nope"));
    EXPECT_FALSE(file.ExamineKeys());
    EXPECT_FALSE(file.NextKey());
    ASSERT_TRUE(file.SelectGroup(""));
    ASSERT_TRUE(file.ExamineKeys());
    ASSERT_TRUE(file.NextKey());
    EXPECT_EQ(file.KeyName(), "Top");
    // "K" belongs to [G], so the walk over the top keys stops after "Top".
    EXPECT_FALSE(file.NextKey());
}

// ---------------------------------------------------------------------------------------
// Writing

TEST(KeyValueFile, PreferencesComeOutInTheOrderOfTheCalls) {
    KeyValueFile file;
    // An empty file from memory counts as open, so the writes below are kept.
    file.OpenFromMemory("");
    file.WriteComment("Tandrel Preferences");
    // SelectGroup returns false for a group not yet in the file, yet the following writes create
    // it with its header before their first key.
    EXPECT_FALSE(file.SelectGroup("Info"));
    file.WriteString("Title", "Tandrel");
    file.WriteString("Version", "1.1.0.0");
    file.WriteString("Family", "Pirrun");
    file.WriteString("Path", "/opt/tandrel/tandrel");
    EXPECT_FALSE(file.SelectGroup("Settings"));
    file.WriteString("Language", "de_DE");
    file.WriteInteger("Music", 1);
    file.WriteInteger("GameScreen", 2);
    file.WriteInteger("Resolution", 1);
    file.WriteInteger("Sounds", 0);
    file.WriteInteger("MusicVolume", -5);
    // The serialised form starts with the byte order mark and an empty line, writes "; " before
    // comments and " = " between name and value, ends every line with CRLF, and writes integers in
    // decimal, with -5 as "-5".
    EXPECT_EQ(file.Serialise(),
              "\xEF\xBB\xBF\r\n"
              "; Tandrel Preferences\r\n"
              "[Info]\r\n"
              "Title = Tandrel\r\n"
              "Version = 1.1.0.0\r\n"
              "Family = Pirrun\r\n"
              "Path = /opt/tandrel/tandrel\r\n"
              "[Settings]\r\n"
              "Language = de_DE\r\n"
              "Music = 1\r\n"
              "GameScreen = 2\r\n"
              "Resolution = 1\r\n"
              "Sounds = 0\r\n"
              "MusicVolume = -5\r\n");
}

TEST(KeyValueFile, WritesPlaceEntriesWithinTheirGroup) {
    KeyValueFile file;
    // "Top" lies above the first group, "K" is followed by a comment, and "J" is the only key of
    // [B].
    file.OpenFromMemory("Top=1\r\n[A]\r\nK=1\r\n; end of A\r\n[B]\r\nJ=2\r\n");

    // A lower-case name finds group A, and the key below matches "K" the same way.
    ASSERT_TRUE(file.SelectGroup("a"));
    // The value changes but the entry keeps the name it already had, "K".
    file.WriteString("k", "changed");  // replaced in place, the old name kept
    // A new key goes after the group's last entry of any kind, here after its trailing comment.
    file.WriteString("New", "x");      // appended after the last entry of A
    ASSERT_TRUE(file.SelectGroup(""));
    // With the empty group selected, a new key goes after the existing top keys and before the
    // first group header.
    file.WriteInteger("Top2", 7);  // before the first group
    ASSERT_TRUE(file.SelectGroup("B"));
    // Comments written inside a group go right after its header, each after the one written before
    // it, so "first" and "second" come before "J".
    file.WriteComment("first");
    file.WriteComment("second");
    EXPECT_FALSE(file.SelectGroup("Unused"));  // selected but never written: no line
    // Selecting an existing group again still returns true after the failed selection of "Unused".
    ASSERT_TRUE(file.SelectGroup("B"));

    EXPECT_EQ(file.Entries(), (std::vector<KeyValueEntry>{
                                  {K::Key, "Top", "1"},
                                  {K::Key, "Top2", "7"},
                                  {K::Group, "A", ""},
                                  {K::Key, "K", "changed"},
                                  {K::Comment, "end of A", ""},
                                  {K::Key, "New", "x"},
                                  {K::Group, "B", ""},
                                  {K::Comment, "first", ""},
                                  {K::Comment, "second", ""},
                                  {K::Key, "J", "2"},
                              }));
}

// With no group selected, a comment is placed before everything, ahead of the first group header.
TEST(KeyValueFile, CommentWithoutPositionGoesToTheVeryStart) {
    KeyValueFile file;
    file.OpenFromMemory("[A]\r\nK=1\r\n");
    file.WriteComment("head");
    EXPECT_EQ(file.Entries().front(), (KeyValueEntry{K::Comment, "head", ""}));
}

// Writing while a group walk is on: NextGroup also selects the group it reaches, so these writes
// land in A.
TEST(KeyValueFile, GroupWalkGoesOnPastEntriesInsertedBeforeIt) {
    KeyValueFile file;
    file.OpenFromMemory("[A]\r\nK=1\r\n[B]\r\nJ=2\r\n");
    ASSERT_TRUE(file.ExamineGroups());
    ASSERT_TRUE(file.NextGroup());
    // Both entries are inserted before [B], and the walk must still reach B rather than revisit
    // A's entries.
    file.WriteComment("inside A");
    file.WriteString("K2", "x");
    ASSERT_TRUE(file.NextGroup());
    EXPECT_EQ(file.GroupName(), "B");
    // Reaching B also selects it for reads.
    EXPECT_EQ(file.ReadString("J", ""), "2");
    EXPECT_FALSE(file.NextGroup());
}

TEST(KeyValueFile, WrittenTextsStayOnOneLine) {
    KeyValueFile file;
    file.OpenFromMemory("");
    file.SelectGroup("Info");
    // Line ends inside a written value become blanks, CRLF giving two and LF one, so "[Settings]"
    // cannot turn into a group line.
    file.WriteString("Path", "/home/a\r\n[Settings]\nMusic = 0");
    file.WriteComment("two\nlines");
    KeyValueFile again;
    // Read back from the serialised bytes, not from the entries in memory.
    again.OpenFromMemory(file.Serialise());
    ASSERT_TRUE(again.SelectGroup("Info"));
    // "/home/a\r\n[Settings]\nMusic = 0" comes back as "/home/a  [Settings] Music = 0".
    EXPECT_EQ(again.ReadString("Path", ""), "/home/a  [Settings] Music = 0");
    EXPECT_FALSE(again.SelectGroup("Settings"));
}

// Comments with several spaces, a key without "=", an empty key name, blanks inside brackets, an
// unclosed bracket, several "=" signs and Latin-1 bytes must all parse back to the same entries.
TEST(KeyValueFile, SerialisedFileParsesBackToTheSameEntries) {
    KeyValueFile file;
    file.OpenFromMemory(
        "; c\r\n;  spaced\r\nTop\r\n= v\r\n[ G ]\r\nk =  v  \r\n[H\r\na = b = c\r\n"
        "name=Gr\xFC\xDF"
        "e\r\n");
    KeyValueFile again;
    // Serialise writes the byte order mark, so this second open reads UTF-8; equal entries mean
    // the Latin-1 bytes were already decoded on the first open and written out as UTF-8.
    again.OpenFromMemory(file.Serialise());
    EXPECT_EQ(again.Entries(), file.Entries());
}

// ---------------------------------------------------------------------------------------
// Files on disk

TEST_F(KeyValueFileOnDisk, MissingFileFailsAndEmptyFileOpens) {
    // The free functions act on one current file; after a failed open, reads still return their
    // defaults.
    EXPECT_FALSE(OpenKeyValueFile(PathOf("missing.prefs")));
    EXPECT_EQ(ReadString("Language", "en_GB"), "en_GB");
    // A path that names a folder must fail to open.
    EXPECT_FALSE(OpenKeyValueFile(folder_.string()));  // a folder is not a file

    WriteBytes(PathOf("empty.prefs"), "");
    // An empty file opens and has no entries.
    ASSERT_TRUE(OpenKeyValueFile(PathOf("empty.prefs")));
    EXPECT_TRUE(CurrentKeyValueFile().Entries().empty());
    EXPECT_TRUE(CloseKeyValueFile());
}

// A created file that gets only a comment still gets the mark and the empty line before it.
TEST_F(KeyValueFileOnDisk, CreatedFileWithOnlyACommentHoldsMarkLineEndAndComment) {
    ASSERT_TRUE(CreateKeyValueFile(PathOf("Tandrel.prefs")));
    WriteComment("Tandrel Preferences");
    ASSERT_TRUE(CloseKeyValueFile());
    EXPECT_EQ(ReadBytes(PathOf("Tandrel.prefs")), "\xEF\xBB\xBF\r\n; Tandrel Preferences\r\n");
}

TEST_F(KeyValueFileOnDisk, FileOnlyReadIsNeverWrittenBack) {
    // LF line ends and no mark, so any write-back would show as a byte difference.
    const std::string original = "[Settings]\nMusic=0\n";  // a writer would change this
    WriteBytes(PathOf("Tandrel.prefs"), original);
    ASSERT_TRUE(OpenKeyValueFile(PathOf("Tandrel.prefs")));
    SelectGroup("Settings");
    EXPECT_EQ(ReadInteger("Music", 1), 0);
    // A failed selection is not a change and does not make the close write the file.
    EXPECT_FALSE(SelectGroup("Missing"));
    ASSERT_TRUE(CloseKeyValueFile());
    // Reads alone leave the file exactly as it was, so it keeps its LF line ends and lacks the
    // mark.
    EXPECT_EQ(ReadBytes(PathOf("Tandrel.prefs")), original);
}

TEST_F(KeyValueFileOnDisk, ChangedFileIsWrittenBackAndReadsTheSame) {
    WriteBytes(PathOf("Tandrel.prefs"), "[Settings]\nLanguage=fr_FR\nMusic=0\n");
    ASSERT_TRUE(OpenKeyValueFile(PathOf("Tandrel.prefs")));
    SelectGroup("Settings");
    // A single change is enough for the close to write the whole file in the writer's layout.
    WriteString("Language", "Espa\xC3\xB1ol");
    ASSERT_TRUE(CloseKeyValueFile());
    // Lines that were not touched are written again in the writer's layout too, so "Music=0"
    // becomes "Music = 0".
    EXPECT_EQ(ReadBytes(PathOf("Tandrel.prefs")),
              "\xEF\xBB\xBF\r\n[Settings]\r\nLanguage = Espa\xC3\xB1ol\r\nMusic = 0\r\n");

    ASSERT_TRUE(OpenKeyValueFile(PathOf("Tandrel.prefs")));
    SelectGroup("Settings");
    // Reopened after its own write, the UTF-8 value reads back byte for byte.
    EXPECT_EQ(ReadString("Language"), "Espa\xC3\xB1ol");
}

// Opening another file while a created one is current writes the created one first.
TEST_F(KeyValueFileOnDisk, OpeningAnotherFileWritesTheCreatedOneFirst) {
    WriteBytes(PathOf("other"), "[G]\r\nK=1\r\n");
    ASSERT_TRUE(CreateKeyValueFile(PathOf("first")));
    SelectGroup("G");
    WriteInteger("K", 5);
    ASSERT_TRUE(OpenKeyValueFile(PathOf("other")));
    // Checked without closing "other", so only the switch can have written "first".
    EXPECT_EQ(ReadBytes(PathOf("first")), "\xEF\xBB\xBF\r\n[G]\r\nK = 5\r\n");
}

TEST_F(KeyValueFileOnDisk, CreateLeavesTheOldFileUntilItIsReplacedWhole) {
    const std::string old = "\xEF\xBB\xBF\r\n[Settings]\r\nMusic = 0\r\n";
    WriteBytes(PathOf("Tandrel.prefs"), old);
    // Creating over an existing file does not truncate it.
    ASSERT_TRUE(CreateKeyValueFile(PathOf("Tandrel.prefs")));
    SelectGroup("Settings");
    WriteInteger("Music", 1);
    // Until the close the player's file is intact: a crash here loses nothing.
    EXPECT_EQ(ReadBytes(PathOf("Tandrel.prefs")), old);
    ASSERT_TRUE(CloseKeyValueFile());
    // The close replaces the old content whole.
    EXPECT_EQ(ReadBytes(PathOf("Tandrel.prefs")), "\xEF\xBB\xBF\r\n[Settings]\r\nMusic = 1\r\n");
    // Only the target file is left, with nothing else written beside it.
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"Tandrel.prefs"});
}

TEST_F(KeyValueFileOnDisk, FailedWriteLeavesTheOldFileAsItWas) {
    const std::string old = "\xEF\xBB\xBF\r\n[Settings]\r\nLanguage = de_DE\r\n";
    WriteBytes(PathOf("Tandrel.prefs"), old);
    ASSERT_TRUE(CreateKeyValueFile(PathOf("Tandrel.prefs")));
    SelectGroup("Settings");
    // A thousand keys make the output large enough for the simulated failure to strike in the
    // middle of the write.
    for (int i = 0; i < 1000; ++i)
        WriteInteger("Key" + std::to_string(i), i);

    platform::testing::SimulateWriteFailure(true);  // the disk fills up halfway
    // The close reports the failed write.
    EXPECT_FALSE(CloseKeyValueFile());
    // Turned off before the file is read back, so the checks below see real reads.
    platform::testing::SimulateWriteFailure(false);

    // The old bytes survive in full.
    EXPECT_EQ(ReadBytes(PathOf("Tandrel.prefs")), old);
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"Tandrel.prefs"});  // no leftovers
    ASSERT_TRUE(OpenKeyValueFile(PathOf("Tandrel.prefs")));
    SelectGroup("Settings");
    EXPECT_EQ(ReadString("Language"), "de_DE");
}

// Paths under a plain file, under a missing folder, the folder itself, a name ending in a slash
// and the empty path must all fail.
TEST_F(KeyValueFileOnDisk, PathThatCannotBeCreatedFailsAndWritesNothing) {
    WriteBytes(PathOf("plain-file"), "x");
    const std::string paths[] = {PathOf("plain-file") + "/Tandrel.prefs",
                                 PathOf("no-such-folder") + "/Tandrel.prefs", folder_.string(),
                                 PathOf("ends-in-slash/"), ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // After a failed create the writes below must leave no entries.
        EXPECT_FALSE(CreateKeyValueFile(path));
        SelectGroup("Settings");
        WriteInteger("Music", 1);
        EXPECT_TRUE(CurrentKeyValueFile().Entries().empty());
        // Its result is not checked; the call only ends this round before the next path is tried.
        CloseKeyValueFile();
    }
    // The plain file keeps its one byte, and no missing folder was created on the way.
    EXPECT_EQ(ReadBytes(PathOf("plain-file")), "x");
    EXPECT_FALSE(fs::exists(PathOf("no-such-folder")));
}

}  // namespace
