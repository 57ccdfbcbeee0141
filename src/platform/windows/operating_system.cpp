// What the SDL layer asks of Windows: pages for big blocks (plain committed pages: Windows
// hands big blocks whole pages already, and large pages need a privilege players lack),
// whether there is a GPU, and the console closing or the session ending, which end the
// game like a close.
#include <SDL.h>

#include <atomic>

#include "platform/input.h"
#include "platform/platform_internal.h"
#include "platform/windows/wide.h"

namespace platform {

namespace {

std::atomic<bool> endRequested{false};
std::atomic<void (*)()> saveAtSessionEnd{nullptr};

// Runs on a thread of its own; the process ends when it returns (at the latest five
// seconds after a close), so it gives the game's loop that long to save and end itself.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
        case CTRL_BREAK_EVENT:
            endRequested = true;
            for (int waited = 0; waited < 90; ++waited)
                Sleep(50);
            return TRUE;
        default:
            return FALSE;  // Ctrl+C goes on to SDL, which makes it a quit
    }
}

// The session ending: asked first (the game then ends at the end of its frame), then told;
// the process may be ended as soon as that message is handled, so the game saves there.
void SDLCALL OnWindowsMessage(void*, void*, unsigned int message, Uint64 wParam, Sint64) {
    if (message == WM_QUERYENDSESSION) endRequested = true;
    if (message == WM_ENDSESSION && wParam) {
        endRequested = true;
        if (void (*save)() = saveAtSessionEnd.exchange(nullptr)) save();
    }
}

}  // namespace

namespace internal {

void* MapPages(size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapPages(void* block, size_t) {
    VirtualFree(block, 0, MEM_RELEASE);
}

void PrefaultPages(void*, size_t) {
    // The window's pixels are a section Windows already holds.
}

bool HasGpuDevice() {
    // Without a driver of its own Windows draws Direct3D on the processor, slower than
    // SDL's software renderer for the game's plain copies.
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &device, 0); ++i) {
        if (!(device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE)) continue;
        return std::wstring_view(device.DeviceString) != L"Microsoft Basic Render Driver";
    }
    return false;
}

bool EndRequested() {
    return endRequested;
}

}  // namespace internal

void CatchEndSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    SDL_SetWindowsMessageHook(OnWindowsMessage, nullptr);
}

void SaveAtSessionEnd(void (*save)()) {
    saveAtSessionEnd = save;
}

}  // namespace platform
