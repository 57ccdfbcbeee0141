// The floor of the frame figures: a bare SDL program showing one opaque full-screen texture
// per frame on the renderer the game takes under Xvfb, with its CPU time per frame.
// Usage: tandrel-bare-frame [frames]   (borderless at the desktop size, no frame cap)
//        tandrel-bare-frame --idle SECONDS   (a small window that takes the focus and waits:
//        the other window of the inactive-game figure)
//        tandrel-bare-frame --first   (the floor of the first picture on screen: a window
//        at the desktop size, cleared to one colour and presented at once, for two seconds)
// Windows: the program's own entry point, as the game's (SDL's would make it a windowed one).
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <time.h>
#undef main  // SDL's build flags rename it on Windows

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

}  // namespace

int Idle(int seconds) {
    if (seconds <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("idle", 0, 0, 200, 100, 0);
    if (!window) return 1;
    SDL_RaiseWindow(window);
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds) * 1000;
    SDL_Event event;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end))
        SDL_WaitEventTimeout(&event, 100);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// A borderless window at the desktop size on the renderer the game takes where OpenGL would
// only be a CPU rasteriser: the software one, writing straight to the window.
bool OpenFloorWindow(const char* title, SDL_Window*& window, SDL_Renderer*& renderer) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desktop.w,
                              desktop.h, SDL_WINDOW_BORDERLESS);
    if (!window) return false;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr;
}

int FirstPicture() {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!OpenFloorWindow("first", window, renderer)) return 1;
    SDL_SetRenderDrawColor(renderer, 0x30, 0x60, 0x90, 255);
    const Uint32 end = SDL_GetTicks() + 2000;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        DrainEvents();
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int main(int argc, char** argv) {
    SDL_SetMainReady();
    if (argc > 2 && std::string(argv[1]) == "--idle") return Idle(std::atoi(argv[2]));
    if (argc > 1 && std::string(argv[1]) == "--first") return FirstPicture();
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (frames <= 0 || !OpenFloorWindow("floor", window, renderer)) return 1;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Opaque sprites take the window's own format where it has no alpha, as in the game.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    const Uint32 format =
        windowFormat == SDL_PIXELFORMAT_RGB888 ? windowFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return 1;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | (x * 255 / width) << 16 | (y * 255 / height) << 8 | 0x40u;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect screen{0, 0, width, height};

    auto frame = [&] {
        DrainEvents();
        SDL_RenderCopy(renderer, texture, nullptr, &screen);
        SDL_RenderPresent(renderer);
    };
    // Let the window manager map and show the window first.
    for (int i = 0; i < 60; ++i) {
        frame();
        SDL_Delay(5);
    }
    const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < frames; ++i)
        frame();
    const double cpu = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1e6 / frames;
    const double thread = (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e6 / frames;
    const double wall = (Seconds(CLOCK_MONOTONIC) - wall0) * 1e6 / frames;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    std::printf(
        "floor %dx%d %s %s: %.0f us CPU per frame (main thread %.0f, wall %.0f) over %d frames\n",
        width, height, info.name, SDL_GetPixelFormatName(format), cpu, thread, wall, frames);
    std::printf("FLOOR_US=%.1f\n", cpu);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
