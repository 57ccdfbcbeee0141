// What the SDL layer asks of Windows: pages for big blocks (plain committed pages: Windows
// hands big blocks whole pages already, and large pages need a privilege players lack),
// whether there is a GPU, and the console closing or the session ending, which end the
// game like a close.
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

// The session ending: Windows asks first (the game agrees, as the window's default answer
// does), then tells whether it ends. Another program may refuse, and the session and the
// game go on; when it ends the process may be ended as soon as the message is handled, so
// the game saves there, and ends at the end of its frame if it is let.
// Windows sends both straight to the window's procedure, past the queue SDL's message hook
// reads: a hook on the thread's procedure calls sees them, whichever window SDL has open.
LRESULT CALLBACK OnWindowProcedureCall(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_ENDSESSION && call->wParam) {
            endRequested = true;
            if (void (*save)() = saveAtSessionEnd.exchange(nullptr)) save();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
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
    // On the thread that opens the game's windows and reads their messages.
    SetWindowsHookExW(WH_CALLWNDPROC, OnWindowProcedureCall, nullptr, GetCurrentThreadId());
}

void SaveAtSessionEnd(void (*save)()) {
    saveAtSessionEnd = save;
}

}  // namespace platform
