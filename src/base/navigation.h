// Steering without a mouse: what the arrow keys, Tab, Enter and a controller ask for.
#pragma once

enum class Nav {
    Up,
    Down,
    Left,
    Right,
    Next,      // Tab
    Previous,  // Shift + Tab
    Confirm,   // Enter, Space, a controller's A
};
