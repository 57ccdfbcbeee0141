// The run log's line shapes and the preferences file as the game writes and reads it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/paths.h"
#include "base/run_log.h"
#include "headless_game.h"
#include "platform/system.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "shell/global_state.h"

namespace {

using headless::ReadFile;

class ShellFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobalState();
        dir_ = platform::TempDir() +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        ASSERT_TRUE(CreatePath(dir_));
    }
    std::string dir_;
};

TEST_F(ShellFiles, RunLogLinesUseTwoTabsAndCrLf) {
    LogLine("ignored while off:", "x");
    ASSERT_TRUE(OpenRunLog(dir_ + "Log test.log", "Tandrel"));
    LogLine("before enabling:", "x");
    EnableRunLog();
    LogHeading("[PATHS]");
    LogLine("TileSize: ", 110);
    LogResult("Load asset (logo.png):", true);
    LogResult("InitSound:", false);
    WriteLogLine("");
    CloseRunLog();
    EXPECT_EQ(ReadFile(dir_ + "Log test.log"),
              "Tandrel\r\n[PATHS]\r\nTileSize: \t\t110\r\nLoad asset (logo.png):\t\tOK\r\n"
              "InitSound:\t\tFAILED\r\n\r\n");
}

// Runs that start in the same second, while the first still runs or after it ended, each
// write a log of their own beside the first; no log is emptied or shared.
TEST_F(ShellFiles, RunLogsOfTheSameSecondGetNamesOfTheirOwn) {
    const std::string path = dir_ + "Log same second.log";
    ASSERT_TRUE(OpenRunLog(path, "Tandrel"));
    EnableRunLog();
    LogLine("first run:", "yes");
    const RunLogState first = RunLog;
    RunLog = RunLogState{};
    ASSERT_TRUE(OpenRunLog(path, "Tandrel"));  // while the first one runs
    EXPECT_EQ(RunLog.Path, dir_ + "Log same second (2).log");
    EnableRunLog();
    LogLine("second run:", "yes");
    CloseRunLog();
    RunLog = first;
    CloseRunLog();
    ASSERT_TRUE(OpenRunLog(path, "Tandrel"));  // after both ended
    CloseRunLog();
    EXPECT_EQ(ReadFile(path), "Tandrel\r\nfirst run:\t\tyes\r\n");
    EXPECT_EQ(ReadFile(dir_ + "Log same second (2).log"), "Tandrel\r\nsecond run:\t\tyes\r\n");
    EXPECT_EQ(ReadFile(dir_ + "Log same second (3).log"), "Tandrel\r\n");
}

// What was logged up to a section's end is on disk at once: a run killed later leaves it.
TEST_F(ShellFiles, RunLogReachesTheDiskAtEverySectionEnd) {
    const std::string path = dir_ + "Log killed.log";
    ASSERT_TRUE(OpenRunLog(path, "Tandrel"));
    EnableRunLog();
    LogHeading("[PATHS]");
    LogLine("GameDir:", "/games/");
    EXPECT_EQ(ReadFile(path), "");
    WriteLogLine("");
    EXPECT_EQ(ReadFile(path), "Tandrel\r\n[PATHS]\r\nGameDir:\t\t/games/\r\n\r\n");
    LogResult("Load asset (logo.png):", false);
    FlushRunLog();
    EXPECT_NE(ReadFile(path).find("logo.png):\t\tFAILED\r\n"), std::string::npos);
    CloseRunLog();
}

// A full disk: a log of which nothing reached the disk is removed, not left empty; one that
// had lines on disk keeps them. Either way the log is off from then on.
TEST_F(ShellFiles, RunLogOnAFullDiskLeavesNoEmptyFile) {
    for (const bool fullFromTheStart : {true, false}) {
        const std::string path = dir_ + (fullFromTheStart ? "Log full.log" : "Log filled.log");
        ASSERT_TRUE(OpenRunLog(path, "Tandrel"));
        EnableRunLog();
        if (!fullFromTheStart) WriteLogLine("");
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        ASSERT_GE(dup2(full, RunLog.Fd), 0);
        close(full);
        LogHeading("[SYSTEM DETAILS]");
        WriteLogLine("");
        EXPECT_FALSE(RunLog.Enabled) << path;
        LogLine("after:", "nothing");
        CloseRunLog();
        EXPECT_EQ(platform::FileExists(path), !fullFromTheStart) << path;
        if (!fullFromTheStart) {
            EXPECT_EQ(ReadFile(path), "Tandrel\r\n\r\n");
        }
    }
}

// A line break or other control character in a value (a folder's name may hold any) is
// written escaped: every log line stays one line, its two tabs the only ones.
TEST_F(ShellFiles, RunLogLinesStayOneLine) {
    const std::string path = dir_ + "Log odd names.log";
    ASSERT_TRUE(OpenRunLog(path, "Tandrel"));
    EnableRunLog();
    LogLine("GameDir:", "/games/two\nlines/\r");
    LogLine("SaveTo:", std::string("/a\tb\x01"
                                   "c\x7f"
                                   "\0/",
                                   9));
    LogHeading("[ODD\nHEADING]");
    LogLine("UserDir:", "wendlow game studio\\Tandrel/ caf\xC3\xA9/");
    CloseRunLog();
    EXPECT_EQ(ReadFile(path),
              "Tandrel\r\nGameDir:\t\t/games/two\\nlines/\\r\r\n"
              "SaveTo:\t\t/a\\tb\\x01c\\x7F\\x00/\r\n[ODD\\nHEADING]\r\n"
              "UserDir:\t\twendlow game studio\\Tandrel/ caf\xC3\xA9/\r\n");
}

TEST_F(ShellFiles, CreatePathMakesEveryLevel) {
    const std::string deep = dir_ + "a/b/c";
    EXPECT_TRUE(CreatePath(deep));
    EXPECT_TRUE(platform::DirectoryExists(deep));
    EXPECT_TRUE(CreatePath(deep + "/"));  // already there
    // A level blocked by a file cannot be made, and neither can anything below it.
    ASSERT_TRUE(platform::WriteFileAtomic(dir_ + "file", "x"));
    EXPECT_FALSE(CreatePath(dir_ + "file/sub/deeper"));
}

TEST_F(ShellFiles, PreferencesRoundTripInTheirOrder) {
    Settings.Language = "de_DE";
    Settings.Music = 0;
    Settings.GameScreen = 1;
    Settings.Resolution = 3;
    Settings.Sounds = 1;
    Settings.MusicVolume = 90;
    ASSERT_TRUE(SavePreferences(dir_));
    const std::string text = ReadFile(dir_ + "Tandrel.prefs");
    const std::string expectedStart =
        "\xEF\xBB\xBF\r\n; Tandrel Preferences\r\n[Info]\r\nTitle = Tandrel\r\nVersion = "
        "1.1.0.0\r\n"
        "Family = Pirrun\r\nPath = ";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    const std::string expectedEnd =
        "[Settings]\r\nLanguage = de_DE\r\nMusic = 0\r\nGameScreen = 1\r\nResolution = 3\r\n"
        "Sounds = 1\r\nMusicVolume = 90\r\n";
    ASSERT_GE(text.size(), expectedEnd.size());
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);

    ResetGlobalState();
    ASSERT_TRUE(LoadPreferences(dir_));
    EXPECT_EQ(Settings.Language, "de_DE");
    EXPECT_EQ(Settings.Music, 0);
    EXPECT_EQ(Settings.GameScreen, 1);
    EXPECT_EQ(Settings.Resolution, 3);
    EXPECT_EQ(Settings.MusicVolume, 90);
}

TEST_F(ShellFiles, PreferencesKeepDefaultsForMissingKeysAndMendOddValues) {
    struct Case {
        const char* file;
        int music, gameScreen, resolution, volume;
    };
    const Case cases[] = {
        {"[Settings]\r\nMusic = 0\r\n", 0, 2, 1, 100},
        {"[Other]\r\nMusic = 0\r\n", 1, 2, 1, 100},
        {"[settings]\r\n musicvolume =  80  \r\nGameScreen=7\r\nResolution=42\r\n", 1, 2, 1, 80},
        {"[Settings]\r\nMusicVolume = 250\r\nResolution = -1\r\nMusic = on\r\n", 0, 2, 1, 100},
        {"[Settings]\r\nMusic = 2\r\nMusicVolume = -5\r\nGameScreen = 0\r\n", 1, 0, 1, 100},
        {"[Settings]\r\nMusicVolume = 101\r\n", 1, 2, 1, 100},
        {"[Settings]\r\nMusicVolume = 0\r\n", 1, 2, 1, 0},
    };
    for (const Case& c : cases) {
        ResetGlobalState();
        ASSERT_TRUE(platform::WriteFileAtomic(dir_ + "Tandrel.prefs", c.file));
        ASSERT_TRUE(LoadPreferences(dir_));
        EXPECT_EQ(Settings.Music, c.music) << c.file;
        EXPECT_EQ(Settings.GameScreen, c.gameScreen) << c.file;
        EXPECT_EQ(Settings.Resolution, c.resolution) << c.file;
        EXPECT_EQ(Settings.MusicVolume, c.volume) << c.file;
    }
    EXPECT_FALSE(LoadPreferences(dir_ + "missing/"));
}

// Where the preferences are read from and saved to, for a game in a folder the player may
// or may not write. Each file names another window size: beside the game 3, in the
// per-user folder 5; none leaves the default 1.
TEST_F(ShellFiles, PreferencesSettleBetweenTheGameFolderAndTheUserFolder) {
    struct Case {
        bool beside, user, writable;
        PreferencesSource source;
        bool savesBeside;
        int resolution;
    };
    const Case cases[] = {
        {true, true, true, PreferencesSource::BesideGame, true, 3},
        {true, false, true, PreferencesSource::BesideGame, true, 3},
        {true, false, false, PreferencesSource::BesideGame, false, 3},
        {true, true, false, PreferencesSource::UserFolder, false, 5},
        {false, true, true, PreferencesSource::UserFolder, false, 5},
        {false, true, false, PreferencesSource::UserFolder, false, 5},
        {false, false, true, PreferencesSource::None, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string root = dir_ + std::to_string(n++) + "/";
        ResetGlobalState();
        Paths.GameDir = root + "game/";
        Paths.UserDir = root + "user/wendlow game studio/Tandrel/";
        ASSERT_TRUE(CreatePath(Paths.GameDir));
        if (c.beside) {
            ASSERT_TRUE(platform::WriteFileAtomic(Paths.GameDir + "Tandrel.prefs",
                                                  "[Settings]\r\nResolution = 3\r\n"));
        }
        if (c.user) {
            ASSERT_TRUE(CreatePath(Paths.UserDir));
            ASSERT_TRUE(platform::WriteFileAtomic(Paths.UserDir + "Tandrel.prefs",
                                                  "[Settings]\r\nResolution = 5\r\n"));
        }
        const std::string where = "case " + std::to_string(n - 1);
        EXPECT_EQ(SettlePreferences(c.writable), c.source) << where;
        EXPECT_EQ(Paths.SaveTo, c.savesBeside ? Paths.GameDir : Paths.UserDir) << where;
        EXPECT_EQ(Settings.Resolution, c.resolution) << where;
        // A game that keeps its files beside itself leaves the per-user folder alone; any
        // other is ready to save there.
        EXPECT_EQ(platform::DirectoryExists(Paths.UserDir), c.user || !c.savesBeside) << where;
    }
}

// The player of a game installed read-only changes a setting: it is saved to the per-user
// folder and read back at the next start, and the file beside the game stays as it was.
TEST_F(ShellFiles, ChangesToAReadOnlyGamesPreferencesSurviveTheNextStart) {
    const std::string besideText = "[Settings]\r\nResolution = 3\r\nMusic = 0\r\n";
    auto start = [&] {
        ResetGlobalState();
        Paths.GameDir = dir_ + "game/";
        Paths.UserDir = dir_ + "user/";
        SettlePreferences(false);
    };
    ASSERT_TRUE(CreatePath(dir_ + "game/"));
    ASSERT_TRUE(platform::WriteFileAtomic(dir_ + "game/Tandrel.prefs", besideText));
    start();
    EXPECT_EQ(Settings.Music, 0);
    Settings.Music = 1;
    Settings.Resolution = 6;
    ASSERT_TRUE(SavePreferences(Paths.SaveTo));

    start();
    EXPECT_EQ(Settings.Music, 1);
    EXPECT_EQ(Settings.Resolution, 6);
    EXPECT_EQ(Paths.SaveTo, dir_ + "user/");
    EXPECT_EQ(ReadFile(dir_ + "game/Tandrel.prefs"), besideText);
}

}  // namespace
