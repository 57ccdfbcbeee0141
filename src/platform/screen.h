// The 2D game screen: exclusive full screen, or a screen in the game window's client
// area. Closing the screen discards every sprite; fonts and sounds survive it.
#pragma once

#include <string>

namespace platform {

// Brings up the sprite and drawing facility (SDL video, SDL_ttf). Must come first.
bool InitSprite();

// Opens an exclusive full-screen display at the given size (32 bits per pixel).
bool OpenFullscreenScreen(int width, int height, const std::string& title);
// Opens the screen inside the whole client area of the window opened by OpenGameWindow.
bool OpenWindowedScreen();
// Closes the screen (and every sprite with it). Safe when none is open.
void CloseScreen();
bool ScreenIsOpen();

// Caps presentation to this many frames per second (0 = no cap).
void SetFrameRate(int framesPerSecond);
// Presents the back buffer, waits as needed to hold the frame rate, then clears the
// back buffer to black for the next frame. The next look at the input after it asks the
// system for new events.
void FlipBuffers();
// In the window modes: the game window is the foreground (input-focused, not minimised)
// window. In full screen: the display has not been lost.
bool ScreenIsActive();
// Zoomed sprites are drawn with bilinear filtering when on (the default after opening).
void SetBilinearFiltering(bool on);

// Size of the primary desktop in its current mode, and the number of displays.
int DesktopWidth();
int DesktopHeight();
// The primary display's work area: the desktop less the panels and docks of the desktop
// environment. False when there is no display.
bool WorkArea(int& width, int& height);
// False on the drivers that show nothing (tests): no desktop a window must fit into.
bool DesktopIsReal();
int DisplayCount();
// Vertical DPI of the primary display; 96 when the display does not report one.
int DisplayDpi();

// Which renderer the screen uses ("software", "opengl", ...), for the run log.
std::string RendererName();
// Which video driver shows the game ("x11", "wayland", ...); empty before video starts.
std::string VideoDriverName();

}  // namespace platform
