// The keyboard, examined once per frame: F2 screenshot, M music, N sound effects,
// Escape per state, keypad plus and minus for the music volume; then steering without a
// mouse by the arrows (or W, A, S, D), Tab, Enter and Space, and by game controllers.
#pragma once

#include <string>

void HandleKeyboard();
// The arrows, Tab, Enter, Space and the controllers, for the current screen.
void HandleSteering();
// Grabs the frame just drawn and saves it as "Tandrel <date time>.bmp" in SaveTo.
bool TakeScreenshot();
std::string ScreenshotPath();
