// Game controllers through SDL's controller API, plugged in and out at any time: the D-pad
// and the left stick move like the arrow keys (repeating while held, as a keyboard does),
// A confirms, B goes back, Start asks for the menu. Any connected controller steers.
#pragma once

namespace platform {

enum class PadInput { Up, Down, Left, Right, Confirm, Back, Menu, Count };

// Starts SDL's controller support and opens the controllers already plugged in; false
// when the system has none to offer (the game then plays without).
bool InitControllers();
// Takes a new look: what was pressed since the last one, held directions repeating.
void ExamineControllers();
// How often the input was pressed (or repeated) before this look.
int PadPresses(PadInput input);
int ControllerCount();

}  // namespace platform
