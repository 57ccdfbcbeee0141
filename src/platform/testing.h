// Test-only access to the platform layer: ways to feed it input and failures that a
// headless run cannot produce by itself. The game never includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

// Queues a key going down or up as the keyboard would report it, named as SDL names its
// keys ("F2", "M", "Escape", "Keypad +"); false for a name SDL does not know.
bool InjectKey(const std::string& keyName, bool down);
// Queues relative mouse motion and left-button changes, as a real mouse would report them;
// the button at (x, y) in the game window's client area.
void InjectMouseMotion(int dx, int dy);
void InjectLeftButton(bool down, int x = 0, int y = 0);
// Rests the pointer at (x, y) of the game window's client area, where the window system
// would report it, with no move seen (the dummy video driver has no pointer of its own);
// (-1, -1) is outside.
void RestPointerInWindow(int x, int y);
// Queues what the window system reports for the game window: "focus gained",
// "focus lost", "minimized", "restored", "exposed", "close"; false for another word or
// when no game window is open.
bool InjectWindowEvent(const std::string& what);
// Makes the screen inactive, as a full-screen game switched away from (the display lost)
// or a window in the background, until called again with false.
void SimulateScreenAway(bool away);
// How many times the game window was asked to minimise (the dummy video driver shows no
// minimised window).
int MinimiseRequests();
// Makes every WriteFileAtomic fail halfway through writing, as on a full disk.
void SimulateWriteFailure(bool on);
// Restarts the shuffle's generator from a fixed seed, for repeatable statistics.
void SeedShuffle(uint64_t seed);

// A virtual game controller that SDL takes for a real one (the controllers must have been
// started); its id, or -1. Buttons and axes are named as SDL names them ("a", "b",
// "start", "dpup", "leftx", "lefty"); axes run from -32768 to 32767.
int AttachVirtualController();
// Whether the controllers have been started (InitControllers).
bool ControllersStarted();
bool DetachVirtualController(int id);
bool SetVirtualButton(int id, const std::string& button, bool down);
bool SetVirtualAxis(int id, const std::string& axis, int value);

// How many sprites (canvases included) the layer holds now.
int SpriteCount();
// How many frames so far repeated the one on screen and were not drawn again.
int SparedFrames();
// How many times a shed picture was made again because it was drawn again.
int ShedPicturesRemade();
// Whether the sprite holds the picture it is drawn with (a texture) now.
bool SpriteHoldsDrawnPicture(int sprite);
// How many new frames the screen has presented since the game started.
int PresentedFrames();
// How many of them changed only in part, and were drawn and presented only there.
int PartlyPresentedFrames();
// The parts of the window the last new frame was sent to (all of it for a whole frame).
struct ScreenPart {
    int x, y, width, height;
};
std::vector<ScreenPart> LastPresentedParts();
// How many times the game has asked the system for its input events.
int EventFetches();
// A hash of the pixels the screen shows now (the frame presented last), 0 without a screen.
uint64_t ShownFrameHash();
// Those pixels, row by row at the renderer's size; none without a screen.
std::vector<uint32_t> ShownFramePixels();

// Resizes are made in this many bands of rows on as many threads; 0 (the default) chooses
// by the picture's size and the processors.
void SetResampleBands(int bands);
// The bytes held now in blocks mapped for 2 MiB pages (big pictures and textures), which
// the C library's allocation counts do not see.
int64_t LargeBytesHeld();
// The allocation functions UseLargePages gives SDL, to be tried directly.
struct MemoryFunctions {
    void* (*malloc)(size_t bytes);
    void* (*calloc)(size_t count, size_t size);
    void* (*realloc)(void* block, size_t bytes);
    void (*free)(void* block);
};
// The block made ready a band at a time for SDL's next request of its size.
void ReadyLargeBlock(size_t bytes);
bool ReadyLargeBlockBand();
void DropReadyLargeBlock();
MemoryFunctions LargePageMemoryFunctions();

// The size and hot spot of a loaded cursor; false for no such cursor.
bool CursorShape(int cursor, int& width, int& height, int& hotX, int& hotY);
// A cursor file's pixel (ARGB, straight alpha) as the cursor is made of it for the given
// video driver.
uint32_t CursorPixelFor(const char* videoDriver, uint32_t argb);

}  // namespace platform::testing
