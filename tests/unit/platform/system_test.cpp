// Operating-system services: the private temporary folder, atomic replacement, the date
// tokens, the locale name, the clock and the shuffle's fairness.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/testing.h"

namespace {

// Fixture that gives each test its own empty folder under the temporary folder, named after the
// test, and removes it afterwards. Tests build their paths by appending names to folder_, which
// always ends in a slash.
class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart, and the trailing slash lets
        // file names be appended directly.
        folder_ = platform::TempDir() +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // create_directories does not fail when the folder already exists, so a folder left over
        // from an earlier run is reused.
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // The simulated failure is switched off here as well, in case a test stopped at a failed
        // assertion before it could do so itself; otherwise it would carry into the next test.
        platform::testing::SimulateWriteFailure(false);
        // remove_all takes the folder together with everything left in it, so each run starts
        // empty.
        std::filesystem::remove_all(folder_);
    }
    // Reads through the platform's own reader. A failed read marks the test as failed, but the
    // test still goes on with the returned string.
    std::string Read(const std::string& path) {
        std::string content;
        EXPECT_TRUE(platform::ReadWholeFile(path, content));
        return content;
    }
    // Counts every entry directly inside the folder. The atomic-write tests expect 1, which shows
    // that no temporary sibling file was left behind.
    int EntriesInFolder() {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder_),
                                              std::filesystem::directory_iterator()));
    }
    std::string folder_;
};

TEST(TempDir, IsPrivateToThisUserAndStable) {
    std::string dir = platform::TempDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir, platform::TempDir());
    // stat succeeds only if TempDir has already created the folder.
    struct stat info;
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    // A random suffix, not a fixed name another user could claim first.
    std::string name = std::filesystem::path(dir.substr(0, dir.size() - 1)).filename().string();
    // rfind at position 0 works as a starts-with check.
    ASSERT_EQ(name.rfind("tandrel-", 0), 0u);
    // The name keeps the length of the six-character template, but the placeholders have been
    // replaced.
    EXPECT_NE(name, "tandrel-XXXXXX");
    EXPECT_EQ(name.size(), std::string("tandrel-XXXXXX").size());
}

TEST_F(ScratchFolder, WriteFileAtomicCreatesAndReplaces) {
    std::string path = folder_ + "Tandrel.prefs";
    ASSERT_TRUE(platform::WriteFileAtomic(path, "first"));
    EXPECT_EQ(Read(path), "first");
    // The second write is longer and the third is empty, so a replacement must neither keep old
    // bytes nor refuse empty content.
    ASSERT_TRUE(platform::WriteFileAtomic(path, "second, longer"));
    EXPECT_EQ(Read(path), "second, longer");
    ASSERT_TRUE(platform::WriteFileAtomic(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(EntriesInFolder(), 1);  // no sibling left behind
}

// A game folder that takes no new files sends the player's files elsewhere. Root writes
// everywhere but on a read-only file system, so the folder without write permission only
// counts for other users (the install test runs the game as another user for that).
TEST_F(ScratchFolder, FolderWritableAsksTheFileSystem) {
    EXPECT_TRUE(platform::FolderWritable(folder_));
    // A folder that does not exist is never reported as writable.
    EXPECT_FALSE(platform::FolderWritable(folder_ + "missing/"));
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    // Root ignores the permission bits, so the expected answer depends on the effective user.
    EXPECT_EQ(platform::FolderWritable(folder_), geteuid() == 0);
    // Write permission is restored so that TearDown can delete the folder's contents.
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
}

TEST_F(ScratchFolder, FailedWriteLeavesTheOldFileAsItWas) {
    std::string path = folder_ + "Tandrel.prefs";
    ASSERT_TRUE(platform::WriteFileAtomic(path, "[Settings]\nLanguage=de\n"));
    // From here on the new content cannot be written. The old file must stay byte for byte, and
    // its temporary sibling must be gone, which the count of 1 shows.
    platform::testing::SimulateWriteFailure(true);
    EXPECT_FALSE(platform::WriteFileAtomic(path, std::string(100000, 'x')));
    platform::testing::SimulateWriteFailure(false);
    EXPECT_EQ(Read(path), "[Settings]\nLanguage=de\n");
    EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(ScratchFolder, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(platform::WriteFileAtomic(folder_ + "no/such/folder/file", "x"));
    // The folder's own path, ending in a slash, cannot be written as if it were a file.
    EXPECT_FALSE(platform::WriteFileAtomic(folder_, "x"));
}

TEST_F(ScratchFolder, FilesAndFolders) {
    std::string sub = folder_ + "sub";
    EXPECT_FALSE(platform::DirectoryExists(sub));
    EXPECT_TRUE(platform::CreateDirectory(sub));
    EXPECT_TRUE(platform::DirectoryExists(sub));
    // CreateDirectory makes only the last level, so a path whose parent is missing fails.
    EXPECT_FALSE(platform::CreateDirectory(sub + "/a/b"));  // one level only
    std::string file = sub + "/f.txt";
    // FileSize returns -1 for a file that does not exist.
    EXPECT_EQ(platform::FileSize(file), -1);
    ASSERT_TRUE(platform::WriteFileAtomic(file, "12345"));
    EXPECT_TRUE(platform::FileExists(file));
    EXPECT_EQ(platform::FileSize(file), 5);
    EXPECT_TRUE(platform::DeleteFile(file));
    EXPECT_FALSE(platform::FileExists(file));
    // The string is filled beforehand to show that a failed read clears it.
    std::string content = "left over";
    EXPECT_FALSE(platform::ReadWholeFile(file, content));
    EXPECT_TRUE(content.empty());
    EXPECT_FALSE(platform::ReadWholeFile(sub, content));  // a folder is not a file
}

// A named pipe, a folder or a device under a file's name is refused at once; opening a
// pipe for reading would otherwise wait for a writer for ever.
TEST_F(ScratchFolder, OnlyRegularFilesAreOpenedAndNothingWaits) {
    const std::string pipe = folder_ + "Tandrel.prefs";
    // The named pipe carries the prefs file's name, which shows that a matching name alone is not
    // enough to be opened.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ + "folder");
    // A pipe, a folder and a character device are each refused in the same way.
    for (const std::string& path : {pipe, folder_ + "folder", std::string("/dev/zero")}) {
        std::string content = "old";
        EXPECT_FALSE(platform::ReadWholeFile(path, content)) << path;
        EXPECT_EQ(content, "") << path;
        EXPECT_EQ(platform::OpenRegularFile(path), -1) << path;
        EXPECT_FALSE(platform::IsRegularFile(path)) << path;
    }
    ASSERT_TRUE(platform::WriteFileAtomic(folder_ + "file", "text"));
    // The descriptor of a regular file is returned for the caller to read and then close.
    const int fd = platform::OpenRegularFile(folder_ + "file");
    ASSERT_GE(fd, 0);
    char bytes[8] = {};
    // Exactly 4 bytes come back, because the file holds 4 bytes even though 8 were asked for.
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 4);  // a blocking descriptor again
    ::close(fd);
}

// Siblings of killed saves go at the next start; one a running game is writing (it holds
// its lock) stays, and so does everything else in the folder.
TEST_F(ScratchFolder, StaleSiblingsOfKilledSavesAreRemoved) {
    const std::string target = folder_ + "Tandrel.prefs";
    // The expected result shows the rule: only the target's name followed by ".tmp-" and six
    // characters is removed, and only when unlocked. The locked sibling, another file's sibling
    // and an eight-character suffix all stay.
    const char* names[] = {"Tandrel.prefs.tmp-a1B2c3", "Tandrel.prefs.tmp-Zz9Yy8",
                           "Tandrel.prefs.tmp-writer", "Tandrel.prefs",
                           "Other.prefs.tmp-a1B2c3",   "Tandrel.prefs.tmp-toolong1"};
    for (const char* name : names)
        ASSERT_TRUE(platform::WriteFileAtomic(folder_ + name, "x"));
    const int writer = ::open((folder_ + "Tandrel.prefs.tmp-writer").c_str(), O_RDWR);
    // An exclusive flock stands in for a game that is still writing this sibling.
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    // The lock is held for the whole sweep and released only after it.
    platform::RemoveStaleSiblings(target);
    ::close(writer);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"Other.prefs.tmp-a1B2c3", "Tandrel.prefs",
                                        "Tandrel.prefs.tmp-toolong1", "Tandrel.prefs.tmp-writer"}));
}

TEST(Paths, ProgramAndUserFolders) {
    EXPECT_EQ(platform::ProgramDir().back(), '/');
    EXPECT_TRUE(platform::FileExists(platform::ProgramPath()));
    // ProgramPath begins with ProgramDir.
    EXPECT_EQ(platform::ProgramPath().rfind(platform::ProgramDir(), 0), 0u);

    // The old value is kept so that it can be put back at the end.
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    // An absolute value is used as it is, with a slash appended.
    EXPECT_EQ(platform::AppDataDir(), "/data/home/");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative value is ignored and gives the same fallback as an unset variable.
    EXPECT_EQ(platform::AppDataDir(), platform::HomeDir() + ".local/share/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::AppDataDir(), platform::HomeDir() + ".local/share/");
    // The variable is restored only if it was set; otherwise it stays unset from the line above.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// A date mask and the exact text it must produce.
struct DateCase {
    const char* mask;
    const char* expected;
};

TEST(FormatDate, TokensOfTheRunLogAndScreenshots) {
    // 5 March 2024, 09:07:02 as the game counts local time.
    struct tm parts {};
    // tm_year counts years from 1900 and tm_mon counts months from 0.
    parts.tm_year = 124;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = 9;
    parts.tm_min = 7;
    parts.tm_sec = 2;
    // timegm reads the fields as UTC, so the resulting count carries no zone shift. The expected
    // strings show that FormatDate applies no further offset.
    int64_t date = timegm(&parts);
    // Unknown tokens and lone percent signs are copied unchanged. "%y" on its own is not a token,
    // while "%yyyy" is. In "%%dd" the first percent sign is plain text and "%dd" is a token.
    const DateCase cases[] = {
        {"%dd-%mm-%yyyy %hh-%ii-%ss", "05-03-2024 09-07-02"},
        {"%yyyy-%mm-%dd--%hh-%ii-%ss", "2024-03-05--09-07-02"},
        {"%yy", "24"},
        {"", ""},
        {"no tokens", "no tokens"},
        {"100% %x %", "100% %x %"},
        {"%y%yyyy", "%y2024"},
        {"%%dd", "%05"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(platform::FormatDate(c.mask, date), c.expected) << c.mask;

    parts = {};
    parts.tm_year = 99;
    parts.tm_mon = 11;
    parts.tm_mday = 31;
    parts.tm_hour = 23;
    parts.tm_min = 59;
    parts.tm_sec = 59;
    EXPECT_EQ(platform::FormatDate("%dd.%mm.%yyyy %hh:%ii:%ss", timegm(&parts)),
              "31.12.1999 23:59:59");
    // Zero seconds formats as midnight.
    EXPECT_EQ(platform::FormatDate("%hh%ii%ss", 0), "000000");
}

TEST(FormatDate, AgreesWithTheCalendarOverCenturies) {
    // Leap days, century years (1900 and 2100 without, 2000 and 2400 with), before 1970;
    // a step of a day and a minute lands on every day, and on every time of day in turn.
    const int64_t first = -2208988800LL;  // 1900-01-01
    const int64_t last = 13569465600LL;   // 2400-01-01
    // Each step adds one day and 61 seconds, so the time of day moves on too; after 60 steps it
    // has advanced 3660 seconds, one hour and one minute.
    for (int64_t date = first; date < last; date += 86400 + 61) {
        time_t seconds = static_cast<time_t>(date);
        struct tm parts;
        // gmtime_r and strftime give the reference calendar text for the same UTC seconds.
        ASSERT_NE(gmtime_r(&seconds, &parts), nullptr);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &parts);
        // ASSERT stops at the first mismatch instead of reporting thousands of failures.
        ASSERT_EQ(platform::FormatDate("%yyyy-%mm-%dd %hh:%ii:%ss", date), expected) << date;
    }
}

TEST(FormatDate, NowIsLocalTime) {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    int64_t date = platform::LocalDateNow();
    // The local date is UTC seconds plus the zone offset. Two seconds of slack covers the calls
    // falling on different seconds.
    EXPECT_LE(std::llabs(date - (static_cast<int64_t>(now) + local.tm_gmtoff)), 2);
}

struct LocaleCase {
    const char* value;
    const char* name;
};

TEST(LocaleName, ParsesTheLocaleVariables) {
    // The encoding after "." and the modifier after "@" are dropped. C, POSIX, C.UTF-8 and values
    // with a space or a slash all give an empty name.
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", "de_DE"},
        {"en_GB", "en_GB"},
        {"fr_FR@euro", "fr_FR"},
        {"de_AT.UTF-8@euro", "de_AT"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"pt", "pt"},
        {"../../etc", ""},
        {"a b", ""},
        {"sr_RS@latin", "sr_RS"},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(platform::LocaleNameFrom(c.value), c.name) << c.value;
}

TEST(LocaleName, TakesTheFirstSetVariable) {
    // Only the variables that were set are saved, so the others can be unset again at the end.
    std::map<std::string, std::string> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name)) saved[name] = value;
    // An empty LC_ALL counts as unset, so LC_MESSAGES decides the name.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "nl_NL.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::LocaleName(), "nl_NL");
    // A non-empty LC_ALL comes before the other variables.
    setenv("LC_ALL", "fr_FR", 1);
    EXPECT_EQ(platform::LocaleName(), "fr_FR");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // LANG is used when neither of the others is set.
    EXPECT_EQ(platform::LocaleName(), "de_DE");
    setenv("LANG", "C", 1);
    EXPECT_EQ(platform::LocaleName(), "");
    // Each variable is put back, or unset if it was not set before the test.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (saved.count(name))
            setenv(name, saved[name].c_str(), 1);
        else
            unsetenv(name);
    }
}

TEST(Clock, CanBePinnedByTests) {
    int64_t before = platform::ElapsedMilliseconds();
    // While pinned, the clock returns exactly the given value.
    platform::SetClockForTests(123456);
    EXPECT_EQ(platform::ElapsedMilliseconds(), 123456);
    // -1 releases the pin. The real clock must not have gone back, and the gap of less than a
    // minute shows the pinned value did not stick.
    platform::SetClockForTests(-1);
    int64_t after = platform::ElapsedMilliseconds();
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 60000);
}

TEST(Shuffle, KeepsEveryValue) {
    std::array<int32_t, 60> deck;
    // k / 2 puts each value in the deck twice, so duplicates must survive the shuffle.
    for (int k = 0; k < 60; ++k)
        deck[k] = 1000 + k / 2;
    std::array<int32_t, 60> sorted = deck;
    for (int round = 0; round < 20; ++round) {
        platform::ShuffleInts(deck.data(), 60);
        std::array<int32_t, 60> check = deck;
        std::sort(check.begin(), check.end());
        EXPECT_EQ(check, sorted);
    }
    // A null array with a non-zero count is accepted and changes nothing.
    platform::ShuffleInts(nullptr, 5);
    int32_t one = 7;
    platform::ShuffleInts(&one, 1);
    EXPECT_EQ(one, 7);
}

// Every one of the 24 orders of four values is equally likely: a chi-square test over
// 48000 shuffles. Off-by-one variants of the algorithm (never leaving a value in place,
// or drawing from the whole array) fail this by a wide margin.
TEST(Shuffle, EveryOrderEquallyLikely) {
    // A fixed seed makes the counts repeatable, so the threshold below cannot fail at random.
    platform::testing::SeedShuffle(20240305);
    constexpr int kRounds = 48000;
    std::map<std::array<int32_t, 4>, int> seen;
    for (int round = 0; round < kRounds; ++round) {
        std::array<int32_t, 4> values{0, 1, 2, 3};
        platform::ShuffleInts(values.data(), 4);
        ++seen[values];
    }
    // Every one of the 24 orders has to appear at least once.
    ASSERT_EQ(seen.size(), 24u);
    // Each order is expected 2000 times out of 48000.
    double expected = kRounds / 24.0, chiSquare = 0;
    for (const auto& [order, count] : seen)
        chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 49.73);  // 23 degrees of freedom, p = 0.001
}

TEST(Shuffle, EveryPositionEquallyLikelyOnTheFullDeck) {
    platform::testing::SeedShuffle(77);
    constexpr int kRounds = 6000;
    // where[card][position] counts how often each card lands in each place.
    std::array<std::array<int, 60>, 60> where{};
    for (int round = 0; round < kRounds; ++round) {
        std::array<int32_t, 60> deck;
        std::iota(deck.begin(), deck.end(), 0);
        platform::ShuffleInts(deck.data(), 60);
        for (int position = 0; position < 60; ++position)
            ++where[deck[position]][position];
    }
    // Card 0 and card 59 (the ends, where off-by-one faults show) over the 60 places.
    for (int card : {0, 59}) {
        // Each place is expected 100 times out of 6000.
        double expected = kRounds / 60.0, chiSquare = 0;
        for (int position = 0; position < 60; ++position)
            chiSquare +=
                (where[card][position] - expected) * (where[card][position] - expected) / expected;
        EXPECT_LT(chiSquare, 99.6) << "card " << card;  // 59 degrees of freedom, p = 0.001
    }
}

// Version facts passed to WindowsVersionCode and the code it must return.
struct WindowsVersionCase {
    bool nt;
    int major, minor, build;
    bool workstation;
    int code;
};

TEST(Machine, WindowsVersionCodes) {
    // The codes rise with the version. From 5.2 to 6.3 a server edition adds 5 to the workstation
    // code. Version 10 builds from 22000 give 120. Any combination outside the table gives 200.
    const WindowsVersionCase cases[] = {
        {true, 3, 51, 1057, true, 5},     {false, 4, 0, 950, true, 10},
        {true, 4, 0, 1381, true, 20},     {false, 4, 10, 1998, true, 30},
        {false, 4, 90, 3000, true, 40},   {true, 5, 0, 2195, true, 50},
        {true, 5, 1, 2600, true, 60},     {true, 5, 2, 3790, true, 60},
        {true, 5, 2, 3790, false, 65},    {true, 6, 0, 6002, true, 70},
        {true, 6, 0, 6002, false, 75},    {true, 6, 1, 7601, true, 80},
        {true, 6, 1, 7601, false, 85},    {true, 6, 2, 9200, true, 90},
        {true, 6, 2, 9200, false, 95},    {true, 6, 3, 9600, true, 100},
        {true, 6, 3, 9600, false, 105},   {true, 10, 0, 19045, true, 110},
        {true, 10, 0, 21999, false, 110}, {true, 10, 0, 22000, true, 120},
        {true, 10, 0, 26100, true, 120},  {true, 6, 4, 9800, true, 200},
        {true, 11, 0, 30000, true, 200},  {false, 4, 20, 0, true, 200},
        {false, 5, 0, 0, true, 200},      {true, 4, 10, 0, true, 200},
    };
    for (const WindowsVersionCase& c : cases)
        EXPECT_EQ(platform::WindowsVersionCode(c.nt, c.major, c.minor, c.build, c.workstation),
                  c.code)
            << (c.nt ? "NT " : "9x ") << c.major << "." << c.minor << "." << c.build
            << (c.workstation ? " workstation" : " server");
}

TEST(Machine, FactsForTheRunLog) {
    // This build is expected to report 200, the code the table uses for versions it does not know.
    EXPECT_EQ(platform::OsVersionCode(), 200);
    EXPECT_FALSE(platform::CpuName().empty());
    EXPECT_GE(platform::CpuCoreCount(), 1);
    // The counts of cores and physical cores cannot exceed the total CPU count.
    EXPECT_LE(platform::CpuCoreCount(), platform::CpuTotalCount());
    EXPECT_GE(platform::CpuPhysicalCores(), 1);
    EXPECT_LE(platform::CpuPhysicalCores(), platform::CpuTotalCount());
    EXPECT_GT(platform::PhysicalMemoryBytes(), 0);
    EXPECT_GT(platform::AvailableMemoryBytes(), 0);
    EXPECT_LE(platform::AvailableMemoryBytes(), platform::PhysicalMemoryBytes());
    // The 64-bit answer must match the pointer size of this build.
    EXPECT_EQ(platform::Is64BitBuild(), sizeof(void*) == 8);
}

}  // namespace
