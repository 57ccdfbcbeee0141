// Every screen of the game, one line each: its name and its ScreenState value. Its row (the
// handlers, flags, panel and openings) is k<name>Screen in its own file, shell/screen_*.cpp;
// the ScreenState values, the table by value and the order of the updates derive from here.
// The lines stand in the order the screens advance within a pass: a screen entered during
// the pass runs its own update in the same pass when it comes later.
#pragma once

#define TANDREL_SCREENS(SCREEN) \
    SCREEN(StudioLogo, 0)       \
    SCREEN(TitleIntro, 1)       \
    SCREEN(MainMenu, 2)         \
    SCREEN(Settings, 5)         \
    SCREEN(Help, 3)             \
    SCREEN(Credits, 4)          \
    SCREEN(QuitConfirm, 6)      \
    SCREEN(GameQuitConfirm, 9)  \
    SCREEN(GameMenu, 8)         \
    SCREEN(Finished, 10)        \
    SCREEN(Playing, 7)
