// The keyboard, examined once per frame: F2 screenshot, M music, N sound effects,
// Escape per state, keypad plus and minus for the music volume.
#pragma once

#include <string>

void HandleKeyboard();
// Grabs the frame just drawn and saves it as "Tandrel <date time>.bmp" in SaveTo.
bool TakeScreenshot();
std::string ScreenshotPath();
