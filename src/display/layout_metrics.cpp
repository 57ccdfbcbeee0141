// Aspect classes and layout metrics.
#include "display/layout_metrics.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "assets/sprite_numbers.h"
#include "display/screen_modes.h"
#include "platform/sprite.h"
#include "shell/global_state.h"
#include "shell/run_log.h"

namespace {

// Two decimals with the C library's rounding; snprintf with "%.2f" never uses a comma
// here because the game keeps the numeric locale at "C".
std::string RatioText(int width, int height) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(width) / height);
    return text;
}

}  // namespace

int ClassifyAspect(int width, int height) {
    int result = AspectCustom;
    if (height > 0) {
        std::string text = RatioText(width, height);
        struct Row {
            std::string_view text;
            int aspectClass;
        };
        static constexpr Row kTable[] = {
            {"1.50", Aspect3x2},       {"1.33", Aspect4x3},       {"1.25", Aspect5x4},
            {"1.77", Aspect16x9},      {"1.78", Aspect16x9},      {"1.60", Aspect16x10},
            {"1.89", AspectWide},      {"1.90", AspectWide},      {"2.37", AspectUltraWide},
            {"2.38", AspectUltraWide}, {"2.39", AspectUltraWide},
        };
        for (const Row& row : kTable) {
            if (text == row.text) {
                result = row.aspectClass;
                break;
            }
        }
    }
    LogLine("AspectRatio:", result);
    return result;
}

void ComputeBoardMetrics(int screenWidth, int screenHeight, int aspectClass, LayoutMetrics& out) {
    switch (aspectClass) {
        case Aspect3x2:
        case Aspect4x3:
        case Aspect5x4:
        case Aspect16x10:
            out.TileSize = (screenWidth - 100) / kBoardColumns;
            break;
        case Aspect16x9:
        case AspectWide:
            out.TileSize = (screenHeight - 60) / kBoardRows;
            break;
        default: {
            // Ultra-wide and odd shapes: whichever dimension limits the board decides, so
            // the board always fits.
            int byWidth = (screenWidth - 100) / kBoardColumns;
            int byHeight = (screenHeight - 60) / kBoardRows;
            out.TileSize = byWidth < byHeight ? byWidth : byHeight;
            if (out.TileSize < 0) out.TileSize = 0;
            break;
        }
    }
    out.OffsetX = (screenWidth - (out.TileSize + kCellGap) * kBoardColumns) / 2 + 5;
    out.OffsetY = (screenHeight - (out.TileSize + kCellGap) * kBoardRows) / 2 + 5;
}

void PlaceLogo() {
    const int sw = Display.ScreenWidth;
    const int sh = Display.ScreenHeight;
    Layout.LogoX = sw / 2 - platform::SpriteWidth(kSpriteGameLogo) / 2;
    Layout.LogoY = sh / 2 - platform::SpriteHeight(kSpriteGameLogo) / 2;
    Shell.LogoZoomPercent = 50;
    // nearbyint rounds half to even under the default rounding mode.
    Layout.LogoRiseStep = static_cast<int32_t>(std::nearbyint((Layout.LogoY - sh * 0.05) / 25.0));
}
