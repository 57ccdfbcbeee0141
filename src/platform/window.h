// The game window (windowed and borderless modes) and its events, plus message boxes.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

enum class WindowStyle { Framed, Borderless };

// Opens the window hidden and centred on the desktop, client area width x height.
// Framed has a title bar with close and minimise boxes and a fixed size.
bool OpenGameWindow(int width, int height, const std::string& title, WindowStyle style);
void CloseGameWindow();
bool GameWindowIsOpen();
void ShowGameWindow();
void ActivateGameWindow();
void MinimiseGameWindow();
// What a framed game window adds to its client area (title bar and borders), as the
// window manager framed the last one shown; before any was, as it says it will frame one
// (0 x 0 where it cannot tell).
void WindowFrame(int& width, int& height);

enum class WindowEvent {
    None,
    Activated,
    Deactivated,
    Minimised,
    Restored,
    LeftButtonReleased,
    Repaint,
    Close,
};
// Takes the next event of the game window; None when there is none left.
WindowEvent NextWindowEvent();
// Where the left button was released, in the client area, for the LeftButtonReleased
// event taken last: the click's own place, wherever the pointer went after it.
int ClickX();
int ClickY();
// Sleeps up to `milliseconds`, waking as soon as anything happens to the window or the
// input devices (an activation, a click): an inactive game costs next to nothing and
// still answers at once.
void WaitForInput(int milliseconds);

// Loads a Windows cursor file (.cur); 0 when missing or unreadable.
CursorId LoadCursorFile(const std::string& path);
// The cursor shown over the game window; 0 gives the system's default.
void SetWindowCursor(CursorId cursor);

// A modal message box; returns when the player has answered it.
void ShowMessageBox(const std::string& title, const std::string& text);

}  // namespace platform
