// The play clock. A pause is a set of reasons rather than a mark that a second report
// could move: the clock stops when the first reason comes and starts again when the last
// one goes, so every stop is left out of the play time exactly once.
#include "game/play_clock.h"

void StartClock(int64_t now) {
    GameClockState& clock = Play.clock;
    clock.startMoment = now;
    clock.pauseMoment = 0;
    clock.elapsed = 0;
    // A new game starts in play; only a window that is away still holds the clock.
    clock.pausedBy &= PauseWindow;
    if (clock.pausedBy) clock.pauseMoment = now;
}

void MarkPause(int64_t now, PauseReason reason) {
    GameClockState& clock = Play.clock;
    if (clock.pausedBy == 0) clock.pauseMoment = now;
    clock.pausedBy |= reason;
}

void ResumeClock(int64_t now, PauseReason reason) {
    GameClockState& clock = Play.clock;
    if (!(clock.pausedBy & reason)) return;
    clock.pausedBy &= ~static_cast<uint32_t>(reason);
    if (clock.pausedBy == 0) clock.startMoment += now - clock.pauseMoment;
}

int64_t PlayTime(int64_t now) {
    const GameClockState& clock = Play.clock;
    const int64_t end = clock.pausedBy ? clock.pauseMoment : now;
    return end - clock.startMoment;
}

std::string FormatPlayTime(int64_t milliseconds) {
    const int64_t seconds = milliseconds / 1000;
    const int64_t minutes = seconds / 60;
    const int64_t rest = seconds - 60 * minutes;
    // Two characters each: a shorter number gets a 0 in front, a longer one keeps its
    // first two digits (123 minutes read "12").
    auto two = [](int64_t value) {
        std::string text = std::to_string(value);
        if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
        return text.substr(0, 2);
    };
    return two(minutes) + ":" + two(rest);
}
