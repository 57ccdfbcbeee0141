// Opening the game screen in one of three modes and filling it. Closing a screen
// discards every sprite, so every opening is followed by the whole content sequence.
#include "display/screen_modes.h"

#include <algorithm>

#include "assets/asset_loading.h"
#include "base/identity.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "display/layout_metrics.h"
#include "platform/platform.h"
#include "settings/game_settings.h"
#include "settings/resolutions.h"

DisplayState Display;

namespace {
constexpr const char* kStudioWebAddress = "wendlow.games";
}

std::string WindowTitle() {
    return std::string(kGameTitle) + " " + kGameVersion + " - Brovik Interactive (" +
           kStudioWebAddress + ")";
}

const char* ScreenModeName(int mode) {
    switch (mode) {
        case Fullscreen:
            return "Fullscreen";
        case Windowed:
            return "Windowed";
        case Borderless:
            return "Borderless";
        default:
            return "";
    }
}

void SettleScreenSize(bool logDesktop) {
    if (logDesktop || Settings.GameScreen != Windowed) {
        Display.ScreenWidth = platform::DesktopWidth();
        Display.ScreenHeight = platform::DesktopHeight();
    }
    if (logDesktop) {
        LogLine("ScreenWidth:", Display.ScreenWidth);
        LogLine("ScreenHeight:", Display.ScreenHeight);
    }
    if (Settings.GameScreen == Windowed) {
        // A window that with its frame would not fit the desktop's work area (the desktop
        // less its panels) would open partly off screen, its buttons out of reach: the
        // largest size of the list that fits is taken, and kept as the setting.
        int workWidth = 0, workHeight = 0, frameWidth = 0, frameHeight = 0;
        if (platform::DesktopIsReal() && platform::WorkArea(workWidth, workHeight)) {
            platform::WindowFrame(frameWidth, frameHeight);
            Settings.Resolution = FittingResolution(Settings.Resolution, workWidth, workHeight,
                                                    frameWidth, frameHeight);
        }
        Display.ScreenWidth = ResolutionWidth(Settings.Resolution);
        Display.ScreenHeight = ResolutionHeight(Settings.Resolution);
    }
}

bool OpenGameScreen(bool logged) {
    Display.ScreenOpened = 0;
    const int mode = Settings.GameScreen;
    const int w = Display.ScreenWidth;
    const int h = Display.ScreenHeight;
    switch (mode) {
        case Fullscreen:
            Display.ScreenOpened = platform::OpenFullscreenScreen(w, h, WindowTitle());
            break;
        case Windowed:
        case Borderless: {
            const auto style = mode == Windowed ? platform::WindowStyle::Framed
                                                : platform::WindowStyle::Borderless;
            if (platform::OpenGameWindow(w, h, WindowTitle(), style)) {
                Display.ScreenOpened = platform::OpenWindowedScreen();
                Display.PointerCursor = platform::LoadCursorFile(Paths.GameDir + "Tandrel.pointer");
            }
            break;
        }
        default:
            break;
    }
    if (logged) LogScreenOpening();
    return Display.ScreenOpened != 0;
}

void LogScreenOpening() {
    const int mode = Settings.GameScreen;
    if (mode < Fullscreen || mode > Borderless) return;
    const std::string label = std::string("Opening screen (") + ScreenModeName(mode) + "):";
    LogResult(label, Display.ScreenOpened != 0);
    if (Display.ScreenOpened) {
        LogLine("Screenwidth:", Display.ScreenWidth);
        LogLine("Screenheight:", Display.ScreenHeight);
        // Which road the pictures take, so a player's log tells why a machine draws slowly.
        LogLine("Video driver:", platform::VideoDriverName());
        LogLine("Renderer:", platform::RendererName());
    }
}

namespace {
PictureLoading Loading;  // the pictures of the screen being filled
bool Filled = true;
// Its run-log line is written with the first part of the rest: the studio logo shows
// before the sounds' lines, which come first.
bool AspectLogPending = false;
}  // namespace

void ResetScreenModes() {
    Display = DisplayState{};
    DataPackClose(Loading.pack);
    Loading.shape = ScreenShape{};
    Loading.step = 0;
    Loading.studioLogoLoaded = false;
    Loading.studioLogoChecked = false;
    Loading.ahead.clear();
    Loading.background = {};
    Filled = true;
    AspectLogPending = false;
}

void DecodeStudioLogoAhead() {
    // 16:9, and wider and odd shapes, show the same pictures.
    StartDecodingStudioLogo(FamilyFor(Aspect16x9).studioLogo);
}

void MakeStudioLogoAhead() {
    const int w = Display.ScreenWidth, h = Display.ScreenHeight;
    StartMakingStudioLogo(ScreenShape{w, h, FamilyFor(AspectClassOf(w, h)), 0});
}

bool BeginFillScreen(StudioLogoUse studioLogo, std::string& failed) {
    const bool studioLogoFirst = studioLogo == StudioLogoUse::First;
    DataPackClose(Loading.pack);
    Loading.step = 0;
    Loading.studioLogoLoaded = false;
    Loading.studioLogoChecked = studioLogo == StudioLogoUse::Checked;
    Filled = false;
    if (!Display.ScreenOpened) return false;
    AspectLogPending = studioLogoFirst;
    Layout.AspectClass = studioLogoFirst
                             ? AspectClassOf(Display.ScreenWidth, Display.ScreenHeight)
                             : ClassifyAspect(Display.ScreenWidth, Display.ScreenHeight);
    ComputeBoardMetrics(Display.ScreenWidth, Display.ScreenHeight, Layout.AspectClass, Layout);
    Loading.shape = ScreenShape{Display.ScreenWidth, Display.ScreenHeight,
                                FamilyFor(Layout.AspectClass), Layout.TileSize};
    return !studioLogoFirst || LoadStudioLogoFirst(Loading, failed);
}

void LogPutOffAspect() {
    if (AspectLogPending) LogLine("AspectRatio:", Layout.AspectClass);
    AspectLogPending = false;
}

bool FillScreenStep(std::string& failed) {
    if (Filled) return true;
    LogPutOffAspect();
    if (!LoadNextPictures(Loading, failed)) return false;
    if (!PicturesLoaded(Loading)) return true;
    PlaceLogo();
    LoadFontSlots();
    Filled = true;
    return true;
}

bool ScreenFilled() {
    return Filled;
}

bool FillScreen(std::string& failed, StudioLogoUse studioLogo) {
    if (!BeginFillScreen(studioLogo, failed)) return false;
    while (!ScreenFilled())
        if (!FillScreenStep(failed)) return false;
    return true;
}

void LogBoardPlacement() {
    LogLine("TileSize: ", Layout.TileSize);
    LogLine("OffsetX: ", Layout.OffsetX);
    LogLine("OffsetY: ", Layout.OffsetY);
}

void ShowFilledScreen() {
    platform::SetFrameRate(60);
    platform::SetBilinearFiltering(true);
    if (Settings.GameScreen == Windowed || Settings.GameScreen == Borderless) {
        platform::ShowGameWindow();
        platform::ActivateGameWindow();
        platform::SetWindowCursor(Display.PointerCursor);
    }
}

void FinishScreen() {
    LogBoardPlacement();
    ShowFilledScreen();
}
