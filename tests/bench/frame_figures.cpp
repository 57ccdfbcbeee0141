// CPU time per frame of the real game in a real window, with no frame cap: the main menu
// at rest, play with all 60 cards at rest, pairs fading and wrong pairs shown; and the
// time to rebuild the panels for a new language and to reopen the screen in a new mode.
// Usage: tandrel-frame-figures GAME_DIR   (frame_figures.sh runs it under Xvfb)
// Prints one tab-separated line per figure: FIGURE, what, frames, then in microseconds per
// frame CPU, main thread and wall, the median and the worst frame's CPU, then the number
// of frames the game was inactive, then the main thread's CPU in its worst frame.
#include <time.h>
#ifdef _WIN32
#include <windows.h>
// Before psapi.h, which needs the types of windows.h.
#include <psapi.h>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/actions.h"
#include "base/paths.h"
#include "game/board.h"
#include "game/turns.h"
#include "panels/help_and_credits.h"
#include "panels/main_menu.h"
#include "panels/panel_toolkit.h"
#include "platform/platform.h"
#include "settings/game_settings.h"
#include "settings/languages.h"
#include "shell/apply_settings.h"
#include "shell/frame_loop.h"
#include "shell/global_state.h"
#include "shell/panel_builds.h"
#include "shell/screens.h"
#include "shell/startup.h"

namespace {

double Micros(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

struct Figure {
    int frames = 0;
    int inactive = 0;  // passes the game spent away (no drawing): the figure is off then
    double cpu = 0, thread = 0, wall = 0;
    std::vector<double> each;  // CPU of every frame
    double threadWorst = 0;    // the main thread's CPU in its worst frame
};

void TimedPass(Figure& figure) {
    if (!platform::ScreenIsActive()) ++figure.inactive;
    const double cpu = Micros(CLOCK_PROCESS_CPUTIME_ID);
    const double thread = Micros(CLOCK_THREAD_CPUTIME_ID);
    const double wall = Micros(CLOCK_MONOTONIC);
    RunFramePass();
    const double spent = Micros(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    figure.cpu += spent;
    const double threadSpent = Micros(CLOCK_THREAD_CPUTIME_ID) - thread;
    figure.thread += threadSpent;
    figure.threadWorst = std::max(figure.threadWorst, threadSpent);
    figure.wall += Micros(CLOCK_MONOTONIC) - wall;
    figure.each.push_back(spent);
    ++figure.frames;
}

void TimedPasses(Figure& figure, int count) {
    for (int i = 0; i < count; ++i)
        TimedPass(figure);
}

// The most resident memory the process has held so far, in MB.
long PeakMegabytes() {
#ifdef _WIN32
    // Under Wine: the kernel's high-water mark of the process, as /proc shows it.
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.PeakWorkingSetSize >> 20);
#else
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes / 1024;
#endif
}

void Passes(int count) {
    for (int i = 0; i < count; ++i)
        RunFramePass();
}

void Print(const char* what, Figure f) {
    if (f.frames == 0) return;
    const double n = f.frames;
    std::sort(f.each.begin(), f.each.end());
    std::printf("FIGURE\t%s\t%d\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t%.1f\n", what, f.frames,
                f.cpu / n, f.thread / n, f.wall / n, f.each[f.each.size() / 2], f.each.back(),
                f.inactive, f.threadWorst);
    std::fflush(stdout);
}

// The median of some timings in milliseconds, with its target.
void PrintTime(const char* what, std::vector<double> ms, int target) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("TIME\t%s\t%.1f\t%.1f\t%.1f\t%d\n", what, ms[ms.size() / 2], ms.front(), ms.back(),
                target);
    std::fflush(stdout);
}

// A fresh deal in play, its board composed.
void Deal() {
    FollowAction(Action::StartGame);
    Passes(10);
}

// Two face-down cards with the same face (same = true) or with different faces.
bool FindPair(bool same, CellPos& first, CellPos& second) {
    for (int i = 0; i < kCardCount; ++i) {
        for (int j = i + 1; j < kCardCount; ++j) {
            const CardCell& a = Board.cells[i];
            const CardCell& b = Board.cells[j];
            if (a.state != FaceDown || b.state != FaceDown || (a.face == b.face) != same) continue;
            first = {i / kBoardRows, i % kBoardRows};
            second = {j / kBoardRows, j % kBoardRows};
            return true;
        }
    }
    return false;
}

bool PickPair(bool same) {
    CellPos first, second;
    return FindPair(same, first, second) && PickCard(first) && PickCard(second);
}

// The pick's pass composes the board with the pair up, the next composes it without the
// pair, and 32 more fade it out.
constexpr int kFadePasses = 33;
// 82 updates show a wrong pair, the 83rd pass composes the board with it turned back.
constexpr int kWrongPairPasses = kMismatchUpdates + 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GAME_DIR\n", argv[0]);
        return 2;
    }
    std::string gameDir = argv[1];
    if (gameDir.back() != '/') gameDir += '/';
    char name[] = "tandrel";
    char* args[] = {name, nullptr};
    const double start = Micros(CLOCK_MONOTONIC);
    PrepareGame(1, args, gameDir, true);
    platform::SetFrameRate(0);

    // Every frame from the studio logo to the main menu, by what it shows; the first pass
    // draws the logo's first frame.
    Figure logo, still, zoom;
    int passes = 0;
    std::vector<double> firstFrame;
    for (; passes < 3000 && Shell.ScreenState != Screen::MainMenu; ++passes) {
        Figure& figure = Shell.ScreenState == Screen::StudioLogo ? logo
                         : Shell.IntroCounter < 100              ? still
                                                                 : zoom;
        TimedPass(figure);
        if (passes == 0) firstFrame.push_back((Micros(CLOCK_MONOTONIC) - start) / 1000);
    }
    if (Shell.ScreenState != Screen::MainMenu) {
        std::fprintf(stderr, "the main menu did not come\n");
        return 1;
    }
    PrintTime("start-up to the logo's first frame drawn", firstFrame, 0);
    std::printf("COUNT\tframes from the first to the main menu\t%d\n", passes);
    Print("studio logo", logo);
    Print("title intro, still", still);
    Print("title intro, logo shrinking", zoom);
    Figure rise;
    for (int i = 0; i < 60 && MainMenuPanel.state.slide != 0; ++i)
        TimedPass(rise);
    Print("main menu rising", rise);
    // Help and credits are made while the menu rests, a step a frame (the templates decode
    // on another core meanwhile), and the next frame gives back the memory the making let
    // go of: the worst frame is the figure to watch.
    Figure making;
    while (making.frames < 100000 && !ReadingPanelsReady())
        TimedPass(making);
    TimedPass(making);
    Print("main menu resting, help and credits made", making);
    Figure menu;
    TimedPasses(menu, 600);
    Print("main menu at rest", menu);

    // Help and credits chosen in the main menu at rest: the menu slides out, and the pass
    // that ends its slide opens the panel (the slide's first frame); then the panel slides
    // in. Escape closes each, and the main menu comes back to rest.
    struct Reading {
        const char* first;
        const char* rest;
        int button;
        Screen::Value screen;
        Panel* panel;
    };
    const Reading readings[] = {
        {"help slide, first frame", "help sliding in", 3, Screen::Help, &HelpPanel},
        {"credits slide, first frame", "credits sliding in", 4, Screen::Credits, &CreditsPanel},
        {"help again, first frame", "help again sliding in", 3, Screen::Help, &HelpPanel},
    };
    for (const Reading& reading : readings) {
        SelectButtonSprites(MainMenuPanel, reading.button);
        MainMenuPanel.state.hover = reading.button;
        ClickTextPanel(MainMenuPanel);
        Figure out, first, slide;
        for (int i = 0; i < 3 * kSlideFrames && Shell.ScreenState != reading.screen; ++i)
            TimedPass(Shell.ScreenState == Screen::MainMenu && MainMenuPanel.state.slide == -1
                          ? first
                          : out);
        if (Shell.ScreenState != reading.screen) {
            std::fprintf(stderr, "%s did not open\n", reading.rest);
            return 1;
        }
        TimedPasses(slide, kSlideFrames);
        Print(reading.first, first);
        Print(reading.rest, slide);
        EscapeReadingPanel(*reading.panel);
        Passes(2 * kSlideFrames + 60);
        if (Shell.ScreenState != Screen::MainMenu) {
            std::fprintf(stderr, "%s did not close\n", reading.rest);
            return 1;
        }
    }

    Deal();
    Figure rest;
    TimedPasses(rest, 600);
    Print("play at rest, 60 cards", rest);

    // Two deals of fades: in the first each face is drawn for the first time.
    Figure fades[2];
    for (Figure& fade : fades) {
        while (Play.cardsLeft > 2) {
            const int left = Play.cardsLeft;
            if (!PickPair(true)) break;
            TimedPasses(fade, kFadePasses);
            if (Play.cardsLeft != left - 2) {
                std::fprintf(stderr, "a pair did not leave the board in %d passes\n", kFadePasses);
                return 1;
            }
        }
        Deal();
    }
    Print("fade, faces shown first", fades[0]);
    Print("fade", fades[1]);

    Figure wrong;
    for (int turn = 0; turn < 10; ++turn) {
        if (!PickPair(false)) break;
        TimedPasses(wrong, kWrongPairPasses);
        if (Play.phase != TurnPhase::NoCardUp) {
            std::fprintf(stderr, "a wrong pair did not turn back in %d passes\n", kWrongPairPasses);
            return 1;
        }
    }
    Print("wrong pair shown", wrong);

    // The in-game menu slides in over the dimmed board (the first time, the veil over the
    // board is made), then rests; it is put away again.
    FollowAction(Action::OpenGameMenu);
    Figure gameMenu, gameMenuRest;
    TimedPasses(gameMenu, kSlideFrames + 1);
    TimedPasses(gameMenuRest, 300);
    Print("in-game menu coming, dimmed board", gameMenu);
    Print("in-game menu at rest", gameMenuRest);
    FollowAction(Action::ResumeGame);
    Passes(kSlideFrames);
    std::printf("MEMORY\tpeak resident memory, start-up to play and the in-game menu\t%ld\n",
                PeakMegabytes());

    // A language change rebuilds every panel while the settings panel slides out.
    std::vector<double> rebuilds;
    for (int i = 0; i < 6; ++i) {
        LoadLanguage(Paths.GameDir + kLanguageArchiveName, i % 2 ? "en_GB" : "de_DE");
        const double start = Micros(CLOCK_MONOTONIC);
        RebuildPanelsForLanguage();
        rebuilds.push_back((Micros(CLOCK_MONOTONIC) - start) / 1000);
    }
    PrintTime("panels for a new language", rebuilds, 150);

    // Applying a new screen mode: from the click to the first frame of the title intro on
    // the new screen, which the flip of the pass after the rebuild shows.
    std::vector<double> reopenings;
    FollowAction(Action::BackToMainMenu);
    for (int i = 0; i < 4; ++i) {
        CopySavedToEdited(Settings);
        Settings.EditGameScreen = Settings.GameScreen == Borderless ? Windowed : Borderless;
        Settings.EditResolution = 3;  // 1920 x 1080 as a window
        const double start = Micros(CLOCK_MONOTONIC);
        ApplySettings();
        RunFramePass();  // the rebuild runs at the end of this pass
        RunFramePass();  // the intro's first frame is drawn
        platform::FlipBuffers();
        reopenings.push_back((Micros(CLOCK_MONOTONIC) - start) / 1000);
        platform::SetFrameRate(0);
        Passes(30);
    }
    PrintTime("apply to a new screen's first frame", reopenings, 500);
    std::printf("RENDERER\t%s\n", platform::RendererName().c_str());
    platform::Shutdown();
    return 0;
}
