// Keyboard and mouse. Keys are PC keyboard scan codes; the keyboard is examined once
// per frame. The full-screen mouse is relative input clamped to the screen.
#pragma once

namespace platform {

namespace scancode {
constexpr int kEscape = 1;
constexpr int kN = 49;
constexpr int kM = 50;
constexpr int kF2 = 60;
constexpr int kKeypadMinus = 74;
constexpr int kKeypadPlus = 78;
constexpr int kTab = 15;
constexpr int kW = 17;
constexpr int kEnter = 28;
constexpr int kA = 30;
constexpr int kS = 31;
constexpr int kD = 32;
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;
constexpr int kSpace = 57;
constexpr int kKeypadEnter = 0x9C;
constexpr int kUp = 0xC8;
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;
}  // namespace scancode

bool InitKeyboard();
// Takes a new look at the keyboard: what went up since the last look, what is down now.
void ExamineKeyboard();
bool KeyReleased(int scanCode);
bool KeyHeld(int scanCode);
// The keys that went down before this look, the system's auto-repeats included, in the
// order they came: how many, and the n-th's scan code.
int KeyPressCount();
int KeyPressAt(int index);
// The pointer moved before this look (in a window or in full screen); read with the keys.
bool MouseMoved();

bool InitMouse();
// Full screen: takes a new look at the mouse.
void ExamineMouse();
int MouseX();  // screen position, clamped to the screen
int MouseY();
// Down now, or pressed since the last time this was asked (a quick tap is not lost).
bool MouseLeftDown();
void ReleaseMouse();  // gives the pointer back to the desktop
void MoveMouse(int x, int y);

// Window modes: pointer position inside the client area, -1 when it is outside.
int WindowMouseX();
int WindowMouseY();

// The system asked the game to end (a signal, the session ending), in any display mode.
bool SystemQuitRequested();
// A terminate, interrupt, hang-up (the terminal closed) or quit signal from now on ends the
// game at the end of the frame, with the preferences saved: called first thing at start-up,
// so that a signal while the game starts ends it in order too. On Windows the console
// closing and the session ending do the same.
void CatchEndSignals();
// What saves the game's state where the system may end the process before the frame does
// (the end of a Windows session); elsewhere the frame's end saves.
void SaveAtSessionEnd(void (*save)());

// Called when the connection to the display server is lost (the server ended): the game
// cannot draw or read input any more and the process ends after `lost` returns. `lost` gets
// the display's name; it may write files but must not use the screen or the window.
using DisplayLostHandler = void (*)(const char* display);
void WhenDisplayLost(DisplayLostHandler lost);

}  // namespace platform
