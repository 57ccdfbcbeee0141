// Steering without a mouse: what the arrow keys, Tab, Enter and a controller ask for.
#pragma once

#include "base/actions.h"

enum class Nav {
    Up,
    Down,
    Left,
    Right,
    Next,      // Tab
    Previous,  // Shift + Tab
    Confirm,   // Enter, Space, a controller's A
};

// What a steering key did: the action it chose, and whether it moved a focus (a hover, the
// board's focus); a key that moved none leaves the hover to the pointer.
struct Steered {
    Action action = Action::None;
    bool focusMoved = false;
};
