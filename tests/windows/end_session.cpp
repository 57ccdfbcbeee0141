// Ends the Windows session for the game's window as Windows does when the player logs off
// or shuts down: WM_QUERYENDSESSION, then WM_ENDSESSION, each sent straight to the window's
// procedure; with --kill the process is then ended at once, as Windows may do as soon as
// the second message is handled; with --cancel the session goes on after all (another
// program refused). Wine has no sender of its own for these messages.
// Usage: tandrel-end-session.exe [--kill | --cancel]
// Prints what the window answered to the question; the status is 0 when both were handled.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The game's window: visible, its title "Tandrel" and the version.
BOOL CALLBACK FindGame(HWND window, LPARAM found) {
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (IsWindowVisible(window) && std::wstring(title).rfind(L"Tandrel ", 0) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const bool kill = argc > 1 && std::strcmp(argv[1], "--kill") == 0;
    const bool cancel = argc > 1 && std::strcmp(argv[1], "--cancel") == 0;
    HWND game = nullptr;
    EnumWindows(FindGame, reinterpret_cast<LPARAM>(&game));
    if (!game) {
        std::fprintf(stderr, "no game window\n");
        return 2;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(game, &pid);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(game, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                             &answer)) {
        std::fprintf(stderr, "WM_QUERYENDSESSION not handled\n");
        return 1;
    }
    std::printf("may end: %s\n", answer ? "yes" : "no");
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(game, WM_ENDSESSION, !cancel, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                             &ignored)) {
        std::fprintf(stderr, "WM_ENDSESSION not handled\n");
        return 1;
    }
    if (kill) {
        if (!process || !TerminateProcess(process, 1)) {
            std::fprintf(stderr, "the game could not be ended\n");
            return 1;
        }
        WaitForSingleObject(process, 5000);
    }
    if (process) CloseHandle(process);
    std::fflush(stdout);
    return 0;
}
