// Tries the platform layer for real: a borderless window at the desktop size, a frame made
// like the game's (opaque screen-wide picture, alpha cards zoomed from 512 px, text drawn
// onto a panel sprite), a screenshot through GrabScreen, and the CPU cost of a frame.
//
//   tandrel-platform-check [--font FILE] [--screenshot FILE.bmp] [--frames N] [--fullscreen 1]
//                          [--events SECONDS]
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "test_pictures.h"

namespace {

using test_pictures::Pixels;

// Measures the CPU time used by this process, not wall-clock time, so waiting inside `FlipBuffers`
// does not count toward the figure.
double CpuSeconds() {
    struct timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Encodes the pixels as a PNG in memory and loads the sprite from that data. The returned id is
// the one given, or a fresh one when `kNewSprite` is passed.
platform::SpriteId FromPixels(platform::SpriteId id, const Pixels& pixels) {
    std::string png = test_pictures::MakePng(pixels);
    return platform::CreateSpriteFromPng(id, png.data(), png.size());
}

// A 512-px card face: a rounded white card with a ring in `colour`, transparent around.
Pixels Card(uint32_t colour) {
    // Starts fully transparent, with alpha 0. Only pixels inside the rounded outline below are
    // painted.
    Pixels card = test_pictures::Filled(512, 512, 0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // `dx` and `dy` measure how far the pixel lies beyond a 190-px half-square around the
            // centre; inside that square both are 0. Pixels within 60 px of that square form the
            // card. For example, at y = 256, x = 5 gives `dx` = 60.5 and stays transparent, while
            // x = 6 gives `dx` = 59.5.
            double dx = std::max(0.0, std::abs(x - 255.5) - 190),
                   dy = std::max(0.0, std::abs(y - 255.5) - 190);
            double corner = std::sqrt(dx * dx + dy * dy);
            if (corner > 60) continue;
            double ring = std::hypot(x - 255.5, y - 255.5);
            // The outermost 1-px band of the outline, between 59 and 60 px, gets half alpha, so
            // the card edge is softened rather than stepped.
            uint32_t alpha = corner > 59 ? 128 : 255;
            uint32_t rgb =
                (ring > 120 && ring < 170) || (x / 16 + y / 16) % 7 == 0 ? colour : 0xFFFFFF;
            card.argb[y * 512 + x] = alpha << 24 | (rgb & 0xFFFFFF);
        }
    return card;
}

}  // namespace

int main(int argc, char** argv) {
    std::string font =
        "data/node_modules/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf";
    std::string shot = "platform-check.bmp";
    int frames = 300;
    bool fullscreen = false;
    int eventSeconds = 0;
    // Arguments are read in pairs, and unknown names are skipped. `atoi` turns a non-number into
    // 0, so `--fullscreen x` means windowed.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
        if (!std::strcmp(argv[i], "--screenshot")) shot = argv[i + 1];
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--fullscreen")) fullscreen = std::atoi(argv[i + 1]) != 0;
        if (!std::strcmp(argv[i], "--events")) eventSeconds = std::atoi(argv[i + 1]);
    }
    double start = CpuSeconds();
    if (!platform::InitSprite() || !platform::InitKeyboard() || !platform::InitMouse()) {
        std::fprintf(stderr, "platform start failed\n");
        return 1;
    }
    const int width = platform::DesktopWidth(), height = platform::DesktopHeight();
    std::printf("desktop %dx%d, %d display(s), %d dpi\n", width, height, platform::DisplayCount(),
                platform::DisplayDpi());
    // Fullscreen opens the screen directly. Windowed mode first needs a borderless game window,
    // then the windowed screen inside it. Failure of either step counts as failure.
    bool opened = fullscreen
                      ? platform::OpenFullscreenScreen(width, height, "Tandrel platform check")
                      : platform::OpenGameWindow(width, height, "Tandrel platform check",
                                                 platform::WindowStyle::Borderless) &&
                            platform::OpenWindowedScreen();
    if (!opened) {
        std::fprintf(stderr, "screen failed\n");
        return 1;
    }
    std::printf("renderer: %s\n", platform::RendererName().c_str());

    // Screen-wide opaque background: a soft gradient.
    Pixels background = test_pictures::Filled(width, height, 0);
    // The gradient channels stay within range because y < height and x < width. Red runs 30..89,
    // green 70..149 and blue 110..169.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            background.argb[y * width + x] = 0xFF000000u | (30 + 60 * y / height) << 16 |
                                             (70 + 80 * x / width) << 8 | (110 + 60 * y / height);
    FromPixels(7, background);

    // Card faces zoomed from 512 px to the tile size of a 1080-line screen.
    const int tile = height * 110 / 720;
    const uint32_t colours[] = {0xD03040, 0x3060D0, 0x30A050, 0xE0A020, 0x8040C0, 0x20A0B0};
    platform::SpriteId cards[6];
    for (int i = 0; i < 6; ++i) {
        cards[i] = FromPixels(platform::kNewSprite, Card(colours[i]));
        // Each card is decoded at 512 px and then zoomed, so every drawn frame pays for the zoomed
        // size only.
        platform::ZoomSprite(cards[i], tile, tile);
    }

    // A panel with text drawn onto it once, as the game builds its menus.
    bool haveFont = platform::RegisterFontFile(font);
    bool loaded =
        platform::LoadFont(0, "Baloo", 60, true) && platform::LoadFont(1, "Baloo", 130, false);
    std::printf("font: %s (%s)\n", haveFont ? platform::FontFamily(0).c_str() : "none",
                loaded ? "loaded" : "not loaded");
    for (int slot : {0, 1}) {
        platform::DrawingFont(slot);
        std::printf("font slot %d: text box of \"Hg\" %d x %d px\n", slot,
                    platform::TextWidth("Hg"), platform::TextHeight("Hg"));
    }
    FromPixels(9, test_pictures::Filled(1030, 700, 0xE8F4E6D2u));
    // Text is drawn on copy 8, which leaves panel 9 as an untouched blank.
    platform::CopySprite(9, 8);
    if (platform::StartDrawing(8)) {
        platform::DrawingFont(1);
        const std::string title = "Tandrel";
        int tw = platform::TextWidth(title), th = platform::TextHeight(title);
        // The title is drawn twice. The first pass, in dark red, sits 10 px right and down as a
        // shadow. The second pass, in the default colour, goes on top. 515 is half the 1030-px
        // panel width, which centres the text.
        platform::DrawText(515 - tw / 2 + 10, 127 - th / 2, title,
                           platform::Rgba{145, 32, 64, 255});
        platform::DrawText(515 - tw / 2, 117 - th / 2, title);
        platform::DrawingFont(0);
        const char* lines[] = {"Start game", "Settings", "Help — Hilfe — Aide",
                               "Quit: gjpqy ÄÖÜ É"};
        // Four menu lines are centred at y = 260, 360, 460 and 560. Only the second line gets the
        // highlight colour.
        for (int i = 0; i < 4; ++i) {
            int w = platform::TextWidth(lines[i]);
            platform::DrawText(
                515 - w / 2, 260 + i * 100, lines[i],
                i == 1 ? platform::Rgba{219, 63, 81, 255} : platform::Rgba{108, 49, 17, 255});
        }
        platform::StopDrawing();
    }
    // Scales the panel to 65% of screen height and keeps its 1030:700 shape. At 1080 lines it
    // becomes 1032 x 702.
    platform::ZoomSprite(8, height * 65 / 100 * 1030 / 700, height * 65 / 100);
    platform::ShowGameWindow();
    platform::ActivateGameWindow();
    platform::SetFrameRate(60);
    std::printf("start-up CPU: %.1f ms\n", (CpuSeconds() - start) * 1000);

    auto drawFrame = [&](int frame) {
        platform::DisplaySprite(7, 0, 0);
        for (int i = 0; i < 6; ++i)
            platform::DisplayTransparentSprite(cards[i], 40 + i * (tile + 10), 40,
                                               i == 5 ? 128 + 127 * (frame % 2) : 255);
        // Places the panel 40 px from the right edge and 20 px above the bottom, using its zoomed
        // size.
        platform::DisplayTransparentSprite(8, width - platform::SpriteWidth(8) - 40,
                                           height - platform::SpriteHeight(8) - 20);
    };
    // Warm-up makes every texture; then the measured frames.
    for (int frame = 0; frame < 10; ++frame) {
        drawFrame(frame);
        platform::FlipBuffers();
    }
    // Each run shows the same number of frames and drains keyboard and window events on every
    // frame, so the window keeps responding. It then reports CPU and wall-clock time per frame.
    auto measure = [&](const char* what, auto&& draw) {
        double cpu = CpuSeconds();
        int64_t wall = platform::ElapsedMilliseconds();
        for (int frame = 0; frame < frames; ++frame) {
            draw(frame);
            platform::FlipBuffers();
            platform::ExamineKeyboard();
            while (platform::NextWindowEvent() != platform::WindowEvent::None) {
            }
        }
        double cpuPerFrame = (CpuSeconds() - cpu) * 1000 / frames;
        double wallPerFrame = static_cast<double>(platform::ElapsedMilliseconds() - wall) / frames;
        std::printf("%-34s %dx%d: %5.2f ms CPU per frame, %5.2f ms wall (%.1f fps)\n", what, width,
                    height, cpuPerFrame, wallPerFrame, 1000 / wallPerFrame);
    };
    measure("flip only", [](int) {});
    measure("opaque screen-wide sprite", [](int) { platform::DisplaySprite(7, 0, 0); });
    measure("full frame (+6 cards, alpha panel)", drawFrame);

    // Prints the window's events for a while, for driving the window from outside.
    static const char* const kEventNames[] = {"none",      "activated", "deactivated",
                                              "minimised", "restored",  "left button released",
                                              "repaint",   "close"};
    // With `--events` left at 0, `until` is already past and the loop below is skipped.
    int64_t until = platform::ElapsedMilliseconds() + eventSeconds * 1000;
    while (platform::ElapsedMilliseconds() < until) {
        for (platform::WindowEvent event;
             (event = platform::NextWindowEvent()) != platform::WindowEvent::None;)
            std::printf("event: %s (active %s, pointer %d,%d)\n",
                        kEventNames[static_cast<int>(event)],
                        platform::ScreenIsActive() ? "yes" : "no", platform::WindowMouseX(),
                        platform::WindowMouseY());
        platform::ExamineKeyboard();
        if (platform::KeyReleased(platform::scancode::kF2)) std::printf("key: F2 released\n");
        if (platform::KeyHeld(platform::scancode::kKeypadPlus))
            std::printf("key: keypad plus held\n");
        std::fflush(stdout);
        drawFrame(0);
        platform::FlipBuffers();
    }

    // A fresh frame is drawn immediately before the grab. `GrabScreen(0)` places the screen into
    // sprite 0, which is then saved as a BMP. The exit status depends only on whether that
    // screenshot was saved.
    drawFrame(0);
    bool saved =
        platform::GrabScreen(0) != platform::kNoSprite && platform::SaveSpriteAsBmp(0, shot);
    std::printf("screenshot %s: %s\n", shot.c_str(), saved ? "OK" : "FAILED");
    std::printf("active: %s\n", platform::ScreenIsActive() ? "yes" : "no");
    platform::Shutdown();
    return saved ? 0 : 1;
}
