// What the player sees from start-up to the main menu at rest, frame by frame: the studio
// logo, the still and shrinking title intro and the rising menu, as hashes of the frames
// shown, pinned at two window sizes; and the run log's lines of a start, in their order.
// However start-up, loading and drawing are arranged, these may not change.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/sprite_numbers.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/screen_modes.h"
#include "headless_game.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/startup.h"

namespace {

// A stretch of frames that look the same: the hash of what was shown, and for how many.
struct Stretch {
    uint64_t hash;
    int frames;
    bool operator==(const Stretch&) const = default;
};

// From the first frame to 60 frames after the main menu came, each frame as the screen
// shows it once it has been presented.
std::vector<Stretch> FramesShown() {
    std::vector<Stretch> shown;
    int menuFrames = 0;
    for (int pass = 0; pass < 400 && menuFrames < 60; ++pass) {
        RunFramePass();
        platform::FlipBuffers();
        const uint64_t hash = platform::testing::ShownFrameHash();
        if (!shown.empty() && shown.back().hash == hash) {
            ++shown.back().frames;
        } else {
            shown.push_back({hash, 1});
        }
        if (Shell.ScreenState == Screen::MainMenu) ++menuFrames;
    }
    return shown;
}

std::string Listing(const std::vector<Stretch>& stretches) {
    std::string text;
    char line[64];
    for (const Stretch& s : stretches) {
        std::snprintf(line, sizeof line, "{0x%016llxull, %d},\n",
                      static_cast<unsigned long long>(s.hash), s.frames);
        text += line;
    }
    return text;
}

std::string Prefs(int resolution) {
    return "[Settings]\r\nGameScreen = 1\r\nResolution = " + std::to_string(resolution) +
           "\r\nMusic = 1\r\nSounds = 1\r\nLanguage = en_GB\r\n";
}

struct SizeCase {
    const char* name;
    int resolution;
    std::vector<Stretch> expected;
};

// Made by the game as it drew before its frames were spared: the logo for 102 frames
// (the first one included), the still intro, 25 shrinking steps, the menu's rise and rest.
const SizeCase kSizes[] = {
    {"1024x576",
     0,
     {
         {0xc8eb2ede42945536ull, 101}, {0xa0c7bd5721b95258ull, 100}, {0x8cb3afb999228f98ull, 1},
         {0x194807d9afcd647dull, 1},   {0xf96ddd0d97367887ull, 1},   {0xcb64a0ad4856650aull, 1},
         {0x23709d8a84dfd218ull, 1},   {0x20a65355547bc132ull, 1},   {0x33c7e65e5ee5d06dull, 1},
         {0x742ac3a4b1edd610ull, 1},   {0x08adcb60a1c73ff2ull, 1},   {0x8f670454e8fb34dbull, 1},
         {0x07a70a835c7b14afull, 1},   {0x8b9d32a633e9c67eull, 1},   {0xad39fc349af0d065ull, 1},
         {0x744ad2c7f55f1886ull, 1},   {0xbe85a1ba1283e5a5ull, 1},   {0x221d729515e812f7ull, 1},
         {0x28e1bde920da0bccull, 1},   {0xfda99f69af433946ull, 1},   {0x30d2f6328fc3a9e9ull, 1},
         {0xfec05de0c148d753ull, 1},   {0xcd85ce31c81659bbull, 1},   {0xfde13eb9d1d0d64full, 1},
         {0x2662b598be7ca9e5ull, 1},   {0x042b5d7a51de68ddull, 1},   {0x059f587d9f74000full, 60},
     }},
    {"1920x1080",
     3,
     {
         {0x9eed36db104b5536ull, 101}, {0x3124957679abee38ull, 100}, {0x8a5f638041ec496eull, 1},
         {0x46abfd4d7ccb5fc3ull, 1},   {0xea830faa151d88b5ull, 1},   {0x72c95cbe00b9f3c9ull, 1},
         {0x8dec8c0add31e6f3ull, 1},   {0xd80c5aaae0c8838dull, 1},   {0xabd94f280334fbe6ull, 1},
         {0x70b9d55f49608647ull, 1},   {0x7fcb2607941e1ea7ull, 1},   {0xd3874fd517d5a4e9ull, 1},
         {0x4f9c059f1c96cfa7ull, 1},   {0xa0c8dba65fb670d4ull, 1},   {0x43c5b4be837f7cb3ull, 1},
         {0x16a525abb1877469ull, 1},   {0xeb923d4dac438814ull, 1},   {0x2a364cc8b3591f03ull, 1},
         {0xdd76bf63fad58601ull, 1},   {0xa50e8b36fc9debaaull, 1},   {0x18c51e5596fff8bbull, 1},
         {0x9afe95b7511ab657ull, 1},   {0x07ff8bf5b49c1edaull, 1},   {0x2be3e186f336a625ull, 1},
         {0x9d6fdf7d0bb98075ull, 1},   {0xf76f1fc59f6df799ull, 1},   {0xcfeddd0d809dd481ull, 60},
     }},
};

class FramesSeen : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FramesSeen, FromTheStudioLogoToTheMainMenuAtRestAsBefore) {
    if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
    headless::StartGame(std::string("frames-seen-") + GetParam().name, Prefs(GetParam().resolution),
                        true);
    const int spared = platform::testing::SparedFrames();
    const int remade = platform::testing::ShedPicturesRemade();
    const std::vector<Stretch> shown = FramesShown();
    platform::Shutdown();
    EXPECT_EQ(shown, GetParam().expected) << Listing(shown);
    // The studio logo, whose drawn picture goes once shown, was never drawn again.
    EXPECT_EQ(platform::testing::ShedPicturesRemade(), remade);
    // Of each stretch of frames that look the same only the first was drawn, and the last
    // of the logo's and of the intro's, whose ends let go of pictures they show. The main
    // menu's first repeats the intro's last, drawn only where it changed, and is spared too.
    int repeats = 0;
    for (const Stretch& s : shown)
        repeats += s.frames - 1;
    EXPECT_EQ(platform::testing::SparedFrames() - spared, repeats - 2);
}

// The window's first picture is the studio logo, with no black frame of a fresh screen
// before it: flips before anything is drawn (an exposure, the first pass) present nothing.
TEST_P(FramesSeen, TheFirstFramePresentedIsTheStudioLogo) {
    if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
    headless::StartGame(std::string("first-frame-") + GetParam().name, Prefs(GetParam().resolution),
                        true);
    const int before = platform::testing::PresentedFrames();
    platform::FlipBuffers();
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::PresentedFrames(), before);
    EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(kSpriteStudioLogo));
    // The controllers are looked for after the first frame, with the sounds.
    EXPECT_FALSE(platform::testing::ControllersStarted());
    RunFramePass();
    platform::FlipBuffers();
    EXPECT_EQ(platform::testing::PresentedFrames(), before + 1);
    EXPECT_EQ(platform::testing::ShownFrameHash(), GetParam().expected.front().hash);
    // Shown, the logo stays on the screen for its 101 frames: its picture goes.
    EXPECT_FALSE(platform::testing::SpriteHoldsDrawnPicture(kSpriteStudioLogo));
    RunFramePass();
    EXPECT_TRUE(platform::testing::ControllersStarted());
    platform::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, FramesSeen, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string("at") + info.param.name; });

// The board's background shows only in play: above 1920 x 1080 it is made only once the
// title intro has ended (the intro's shrinking logo holds the most memory before), at
// 1920 x 1080 and below with the rest of the loading; either way it is there soon after
// the main menu comes.
TEST(BoardBackground, IsMadeAfterTheIntroOnlyAboveFullHd) {
    if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
    struct Case {
        int resolution, width;
        bool putOff;
    };
    for (const Case c : {Case{3, 1920, false}, Case{5, 2560, true}}) {
        SCOPED_TRACE(c.width);
        headless::StartGame("board-background-" + std::to_string(c.width), Prefs(c.resolution),
                            true);
        EXPECT_EQ(Display.ScreenWidth, c.width);
        bool madeBefore = false;
        for (int pass = 0; pass < 400 && Shell.ScreenState != Screen::MainMenu; ++pass) {
            RunFramePass();
            madeBefore |= platform::testing::SpriteHoldsDrawnPicture(kSpriteBoardBackground);
        }
        ASSERT_EQ(Shell.ScreenState, Screen::MainMenu);
        EXPECT_EQ(madeBefore, !c.putOff);
        for (int pass = 0; pass < 1000; ++pass) {
            if (platform::testing::SpriteHoldsDrawnPicture(kSpriteBoardBackground)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            RunFramePass();
        }
        EXPECT_TRUE(platform::testing::SpriteHoldsDrawnPicture(kSpriteBoardBackground));
        platform::Shutdown();
    }
}

std::vector<std::string> LogLabels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> labels;
    std::string line;
    bool started = false;
    while (std::getline(in, line)) {
        if (line.rfind("[AVAILABLE LANGUAGES]", 0) == 0) started = true;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (started) labels.push_back(line.substr(0, line.find('\t')));
    }
    return labels;
}

TEST(RunLogOfAStart, KeepsItsLinesInTheirOrder) {
    if (!headless::HasGameData()) GTEST_SKIP() << "no built game data";
    const std::string home = platform::TempDir() + "run-log-order-home";
    const std::string user = home + "/share/wendlow game studio/Tandrel/";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
    ASSERT_EQ(std::system(("rm -rf '" + home + "' && mkdir -p '" + user + "'").c_str()), 0);
    ASSERT_TRUE(platform::WriteFileAtomic(user + "Tandrel.prefs", Prefs(1)));
    char name[] = "tandrel";
    char log[] = "/LOG";
    char* argv[] = {name, log, nullptr};
    PrepareGame(2, argv, std::string(TANDREL_CONTENT_DIR) + "/", true);
    platform::SetFrameRate(0);
    headless::ReachMainMenu();
    const std::string path = Paths.SaveTo + "Log " + RunLog.StartStamp + ".log";
    CloseRunLog();
    platform::Shutdown();
    // As the game wrote it when every picture was loaded before the first frame.
    const std::vector<std::string> expected = {
        "[AVAILABLE LANGUAGES]",
        "Language:",
        "Language:",
        "Language:",
        "Language:",
        "Language:",
        "Language:",
        "",
        "[STARTING GAME]",
        "Load language (en_GB):",
        "InitSprite:",
        "InitKeyboard:",
        "InitMouse:",
        "InitSound:",
        "ScreenWidth:",
        "ScreenHeight:",
        "Load asset (Baloo-Regular.ttf):",
        "Load asset (music.ogg):",
        "Load asset (points_ticker_bonus_score_reward_jingle_01.ogg):",
        "Load asset (collect_item_14.ogg):",
        "Opening screen (Windowed):",
        "Screenwidth:",
        "Screenheight:",
        "Video driver:",
        "Renderer:",
        "AspectRatio:",
        "AspectRatio:",
        "Load asset (title):",
        "AspectRatio:",
        "Load asset (kup):",
        "AspectRatio:",
        "Load asset (background):",
        "Load asset (shadow.png):",
        "Load asset (pointer.png):",
        "Load asset (logo.png):",
        "Load asset (credits.png):",
        "Load asset (credits.png):",
        "Load asset (quit.png):",
        "Load asset (mainmenu.png):",
        "Load asset (ingamemenu.png):",
        "Load asset (ingamemenu.png):",
        "Load asset (settings.png):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (temps):",
        "Load asset (back.png):",
        "Load asset (cardshadow.png):",
        "Load asset (focus.png):",
        "Load asset (menu_template.png):",
        "Load asset (settings_template.png):",
        "TileSize: ",
        "OffsetX: ",
        "OffsetY: ",
    };
    const std::vector<std::string> labels = LogLabels(path);
    std::string listing;
    for (const std::string& label : labels)
        listing += "\"" + label + "\",\n";
    EXPECT_EQ(labels, expected) << listing;
}

}  // namespace
