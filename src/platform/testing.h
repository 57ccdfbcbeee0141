// Test-only access to the platform layer: ways to feed it input and failures that a
// headless run cannot produce by itself. The game never includes this.
#pragma once

#include <cstdint>

namespace platform::testing {

// Queues a key going down or up, by PC scan code, as the keyboard would report it.
void InjectKey(int scanCode, bool down);
// Makes every WriteFileAtomic fail halfway through writing, as on a full disk.
void SimulateWriteFailure(bool on);
// Restarts the shuffle's generator from a fixed seed, for repeatable statistics.
void SeedShuffle(uint64_t seed);

}  // namespace platform::testing
