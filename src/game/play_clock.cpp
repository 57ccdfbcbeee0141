// Play clock pause marks.
#include "game/play_clock.h"

#include "platform/system.h"

GameClockState GameClock;

void MarkPause() {
    GameClock.pauseMoment = platform::ElapsedMilliseconds();
}

void ResumeClock() {
    GameClock.startMoment += platform::ElapsedMilliseconds() - GameClock.pauseMoment;
}
