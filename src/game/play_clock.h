// The play clock: the only thing the game measures in milliseconds. It stands still while
// any pause reason holds it (the in-game menu, a window that is away) and counts every
// pause exactly once, whatever the order and number of the reports.
#pragma once

#include <cstdint>
#include <string>

#include "game/board.h"

// Starts the clock of a new game at `now`; a window that is away keeps it stopped.
void StartClock(int64_t now);
// A pause for `reason` begins; a reason already holding the clock changes nothing.
void MarkPause(int64_t now, PauseReason reason);
// The pause for `reason` ends; the clock runs again once no reason holds it, and the
// start moves forward by the whole stop.
void ResumeClock(int64_t now, PauseReason reason);
// The play time up to `now`, pauses left out.
int64_t PlayTime(int64_t now);
// "mm:ss" of a play time: minutes and seconds, each cut or padded to two characters.
std::string FormatPlayTime(int64_t milliseconds);
