// The frame loop: one pass per displayed frame, capped at 60 per second.
#pragma once

// Runs passes until a quit is requested, then saves the preferences and shuts down.
[[noreturn]] void RunFrameLoop();
// One pass of the loop (tests drive it directly).
void RunFramePass();
