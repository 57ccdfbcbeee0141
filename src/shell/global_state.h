// The shell's part of the game's one body of global state: the current screen, the
// intro counters, the quit and rebuild flags and the music channel. Every subsystem
// declares its own part next to its code; all of it is defined in global_state.cpp and
// reset together by ResetGlobalState (start-up and tests).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"

// The screen the game is on; the value order matters (menu side 0..6, board side 7..10).
namespace Screen {
enum Value : int32_t {
    StudioLogo = 0,
    TitleIntro = 1,
    MainMenu = 2,
    Help = 3,
    Credits = 4,
    Settings = 5,
    QuitConfirm = 6,
    Playing = 7,
    GameMenu = 8,
    GameQuitConfirm = 9,
    Finished = 10,
};
}  // namespace Screen

struct ShellState {
    int32_t ScreenState = Screen::StudioLogo;
    int32_t IntroCounter = 0;
    int32_t LogoZoomPercent = 50;
    int32_t QuitRequested = 0;
    int32_t ClickArmed = 1;
    int32_t RebuildPending = 0;
    platform::ChannelId MusicChannel = 0;
    int32_t LeaveToMenu = 0;
};
extern ShellState Shell;

// Where the game reads and writes its files; each ends with '/'.
struct GamePaths {
    std::string GameDir;
    std::string UserDir;
    std::string SaveTo;
};
extern GamePaths Paths;

// The selectable window sizes of the windowed mode.
constexpr int kResolutionLastIndex = 8;
struct ResolutionEntry {
    std::string Text;
    // Strips the settings panel renders for this row: normal, highlighted, disabled.
    platform::SpriteId Normal = platform::kNoSprite;
    platform::SpriteId Highlighted = platform::kNoSprite;
    platform::SpriteId Disabled = platform::kNoSprite;
};
extern std::array<ResolutionEntry, kResolutionLastIndex + 1> ResolutionList;
void BuildResolutionList();
// Width and height of entry `index` ("1280x720" gives 1280 and 720); index is clamped.
int ResolutionWidth(int index);
int ResolutionHeight(int index);

// Colours of the panel texts.
constexpr platform::Rgba TextColour{108, 49, 17, 255};
constexpr platform::Rgba TitleColour{145, 32, 64, 255};
constexpr platform::Rgba HoverColour{219, 63, 81, 255};
constexpr platform::Rgba DisabledColour{95, 95, 95, 95};

// The game's own identity, as the window title, the preferences and the run log show it.
inline constexpr const char* kGameTitle = "Tandrel";
inline constexpr const char* kGameVersion = "1.1.0.0";
inline constexpr const char* kGameFamily = "Pirrun";
inline constexpr const char* kUserFolderName = "wendlow game studio/Tandrel";

// Puts every part of the global state back to its start-up values.
void ResetGlobalState();
