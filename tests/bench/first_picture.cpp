// When a program's first picture is on screen: launches a command under X and watches, a
// millisecond at a time, for its window (by _NET_WM_PID) to be mapped and then for the
// picture in the window's middle to become the one the program goes on showing. A window is
// mapped before anything is drawn into it (it shows what was there before), so "mapped" and
// "picture" are told apart. The program is left running, its output thrown away.
// Usage: tandrel-first-picture WATCH_MS COMMAND [ARGS...]
// Prints: MAPPED_MS PICTURE_MS PID WINDOW (times from the launch); without a window seen
// within 10 s, "-1 -1 PID" and exit status 1.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Millis() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool xError = false;
int NoteError(Display*, XErrorEvent*) {
    xError = true;
    return 0;
}

Atom pidAtom;

// The window whose _NET_WM_PID is pid, mapped or not, looked for under the root and the
// window manager's frames.
Window FindWindow(Display* display, Window window, long pid, int depth) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &value) == Success &&
        value) {
        const bool ours = type == XA_CARDINAL && format == 32 && count >= 1 &&
                          *reinterpret_cast<long*>(value) == pid;
        XFree(value);
        if (ours) return window;
    }
    if (depth == 3) return 0;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i)
        found = FindWindow(display, children[i], pid, depth + 1);
    if (children) XFree(children);
    return found;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A hash of the 32 x 32 pixels in the window's middle; false once the window is gone.
bool MiddleHash(Display* display, Window window, uint64_t& hash) {
    xError = false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || xError ||
        attributes.map_state != IsViewable)
        return false;
    const int side = 32;
    XImage* image = XGetImage(display, window, attributes.width / 2 - side / 2,
                              attributes.height / 2 - side / 2, side, side, AllPlanes, ZPixmap);
    if (!image || xError) {
        if (image) XDestroyImage(image);
        return false;
    }
    hash = 1469598103934665603ull;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ull;
    XDestroyImage(image);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WATCH_MS COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const double watch = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(NoteError);
    pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const double launch = Millis();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        // The program's output would hold open whatever reads this tool's.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    // The window is looked for every 2 ms until it exists (a walk through the window tree,
    // some thirty requests to the display server); from then on only its state is asked
    // for, every half millisecond, until it is mapped.
    Window window = 0;
    double mapped = -1;
    while (Millis() - launch < 10000) {
        if (!window) {
            xError = false;
            window = FindWindow(display, DefaultRootWindow(display), pid, 0);
            if (xError) window = 0;
            if (!window) {
                usleep(2000);
                continue;
            }
        }
        xError = false;
        const bool viewable = Viewable(display, window);
        if (xError) {
            window = 0;  // made again (SDL may do so while it opens the screen)
            continue;
        }
        if (viewable) {
            mapped = Millis() - launch;
            break;
        }
        usleep(500);
    }
    if (mapped < 0) {
        std::printf("-1 -1 %d\n", static_cast<int>(pid));
        XCloseDisplay(display);
        return 1;
    }
    // What the middle shows, sample by sample, until the window goes or the watch ends; the
    // picture came with the first sample from which on it no longer changed.
    struct Sample {
        double at;
        uint64_t hash;
    };
    std::vector<Sample> samples;
    uint64_t hash = 0;
    while (window && Millis() - launch < mapped + watch && MiddleHash(display, window, hash)) {
        samples.push_back({Millis() - launch, hash});
        usleep(500);
    }
    double picture = -1;
    for (size_t i = samples.size(); i-- > 0 && samples[i].hash == samples.back().hash;)
        picture = samples[i].at;
    std::printf("%.0f %.0f %d %lu\n", mapped, picture, static_cast<int>(pid),
                static_cast<unsigned long>(window));
    XCloseDisplay(display);
    return 0;
}
