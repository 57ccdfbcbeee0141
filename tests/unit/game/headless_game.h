// Starting the real game headless for a test: a fresh home folder, the player's
// preferences when a test gives them, the built game data, and frames without waiting.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/startup.h"

namespace headless {

inline bool HasGameData() {
    return platform::FileExists(std::string(TANDREL_CONTENT_DIR) + "/Tandrel.data");
}

// Prepares the game as a start would; `prefs`, when not empty, is the preferences file in
// the per-user folder. Without preferences the game starts borderless at the desktop size.
// With `studioLogoFirst` the pictures load during the studio logo, as in a real start;
// else all is ready before the first frame.
inline void StartGame(const std::string& homeName, const std::string& prefs = "",
                      bool studioLogoFirst = false) {
    const std::string home = platform::TempDir() + homeName;
    const std::string user = home + "/share/wendlow game studio/Tandrel/";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
    setenv("LANG", "C", 1);
    if (!prefs.empty()) {
        ASSERT_EQ(std::system(("mkdir -p '" + user + "'").c_str()), 0);
        ASSERT_TRUE(platform::WriteFileAtomic(user + "Tandrel.prefs", prefs));
    }
    char name[] = "tandrel";
    char* argv[] = {name, nullptr};
    PrepareGame(1, argv, std::string(TANDREL_CONTENT_DIR) + "/", studioLogoFirst);
    platform::SetFrameRate(0);  // no need to wait for the clock here
}

// A whole file as it is on disk; empty when there is none.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void Passes(int count) {
    for (int i = 0; i < count; ++i)
        RunFramePass();
}

// Through the logo and the intro to the main menu, then until any slide has ended.
inline void ReachMainMenu() {
    for (int i = 0; i < 300 && Shell.ScreenState != Screen::MainMenu; ++i)
        RunFramePass();
    ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
    Passes(30);
}

// Windowed at 1280 x 720, music and sound effects on, English.
inline constexpr const char* kWindowedPrefs =
    "[Settings]\r\nGameScreen = 1\r\nResolution = 1\r\nMusic = 1\r\nSounds = 1\r\n"
    "Language = en_GB\r\n";

}  // namespace headless
