// Aspect classes and layout metrics.
#include "display/layout_metrics.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "assets/sprite_numbers.h"
#include "base/run_log.h"
#include "display/screen_modes.h"
#include "platform/sprite.h"

LayoutMetrics Layout;

void ResetLayoutMetrics() {
    // Assigning a default-constructed value resets every field, so AspectClass goes back to
    // AspectCustom and LogoZoomPercent back to 50.
    Layout = LayoutMetrics{};
}

namespace {

// Two decimals with the C library's rounding; snprintf with "%.2f" never uses a comma
// here because the game keeps the numeric locale at "C".
std::string RatioText(int width, int height) {
    char text[64];
    // Only AspectClassOf calls this, and it checks that height is positive first. Example: 1920 /
    // 1080 = 1.7777… prints as "1.78".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(width) / height);
    return text;
}

}  // namespace

int AspectClassOf(int width, int height) {
    int result = AspectCustom;
    // A zero or negative height is never divided by and gives AspectCustom.
    if (height > 0) {
        std::string text = RatioText(width, height);
        struct Row {
            std::string_view text;
            int aspectClass;
        };
        // Ratios near a rounding edge are listed under both texts. Example: 1366x768 gives 1.7786,
        // printed "1.78", while 1360x768 gives 1.7708, printed "1.77"; both are 16:9.
        static constexpr Row kTable[] = {
            {"1.50", Aspect3x2},       {"1.33", Aspect4x3},       {"1.25", Aspect5x4},
            {"1.77", Aspect16x9},      {"1.78", Aspect16x9},      {"1.60", Aspect16x10},
            {"1.89", AspectWide},      {"1.90", AspectWide},      {"2.37", AspectUltraWide},
            {"2.38", AspectUltraWide}, {"2.39", AspectUltraWide},
        };
        // The first matching text wins; with no match the result stays AspectCustom.
        for (const Row& row : kTable) {
            if (text == row.text) {
                result = row.aspectClass;
                break;
            }
        }
    }
    return result;
}

int ClassifyAspect(int width, int height) {
    const int result = AspectClassOf(width, height);
    // This is the same as AspectClassOf, except that it also writes the class to the run log.
    LogLine("AspectRatio:", result);
    return result;
}

void ComputeBoardMetrics(int screenWidth, int screenHeight, int aspectClass, LayoutMetrics& out) {
    switch (aspectClass) {
        case Aspect3x2:
        case Aspect4x3:
        case Aspect5x4:
        case Aspect16x10:
            // For these shapes the width limits the board: 100 pixels are kept free across, and
            // the rest is split evenly over the columns.
            out.TileSize = (screenWidth - 100) / kBoardColumns;
            break;
        case Aspect16x9:
        case AspectWide:
            // For these shapes the height limits the board, with 60 pixels kept free.
            out.TileSize = (screenHeight - 60) / kBoardRows;
            break;
        default: {
            // Ultra-wide and odd shapes: whichever dimension limits the board decides, so
            // the board always fits.
            int byWidth = (screenWidth - 100) / kBoardColumns;
            int byHeight = (screenHeight - 60) / kBoardRows;
            out.TileSize = byWidth < byHeight ? byWidth : byHeight;
            // A screen narrower than the 100-pixel margin, or shorter than the 60-pixel one, would
            // give a negative size. Only this branch clamps it to zero.
            if (out.TileSize < 0) out.TileSize = 0;
            break;
        }
    }
    // The grid is centred, counting a gap after every cell, and then moved 5 pixels right (OffsetY
    // below is moved 5 down the same way). Integer division truncates.
    out.OffsetX = (screenWidth - (out.TileSize + kCellGap) * kBoardColumns) / 2 + 5;
    out.OffsetY = (screenHeight - (out.TileSize + kCellGap) * kBoardRows) / 2 + 5;
}

void PlaceLogo() {
    const int sw = Display.ScreenWidth;
    const int sh = Display.ScreenHeight;
    Layout.LogoX = sw / 2 - platform::SpriteWidth(kSpriteGameLogo) / 2;
    Layout.LogoY = sh / 2 - platform::SpriteHeight(kSpriteGameLogo) / 2;
    Layout.LogoZoomPercent = 50;
    // nearbyint rounds half to even under the default rounding mode.
    Layout.LogoRiseStep = static_cast<int32_t>(std::nearbyint((Layout.LogoY - sh * 0.05) / 25.0));
}

PictureFamily FamilyFor(int aspectClass) {
    switch (aspectClass) {
        case Aspect3x2:
            return {"title_3x2.png", "kup_3x2.png", "03_3x2.png", "3:2"};
        case Aspect4x3:
            return {"title_4x3.png", "kup_4x3.png", "03_4x3.png", "4:3"};
        case Aspect5x4:
            return {"title_5x4.png", "kup_5x4.png", "03_5x4.png", "5:4"};
        case Aspect16x9:
            return {"title_16x9.png", "kup_16x9.png", "03_16x9.png", "16:9"};
        case Aspect16x10:
            return {"title_16x10.png", "kup_16x10.png", "03_16x10.png", "16:10"};
        // Any value not listed above lands here too.
        default:
            // Wide, ultra-wide and odd shapes all use the 16:9 pictures.
            return {"title_16x9.png", "kup_16x9.png", "03_16x9.png", "custom"};
    }
}
