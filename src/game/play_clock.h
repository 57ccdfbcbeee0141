// The play clock: the only thing the game measures in milliseconds. Pauses (the in-game
// menu, a minimised or inactive window) are moved out of the play time.
#pragma once

#include <cstdint>

struct GameClockState {
    int64_t startMoment = 0;
    int64_t pauseMoment = 0;
    int64_t elapsed = 0;
};
extern GameClockState GameClock;

void MarkPause();
void ResumeClock();
