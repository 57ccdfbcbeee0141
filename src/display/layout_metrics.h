// The screen's shape and everything laid out from the screen size alone: the aspect
// class (which picks the picture family), the card size and board origin, and the
// game logo's place for the title intro.
#pragma once

#include <cstdint>

#include "assets/asset_loading.h"
#include "base/board_shape.h"

enum AspectClassValue : int32_t {
    Aspect3x2 = 0,
    Aspect4x3 = 1,
    Aspect5x4 = 2,
    Aspect16x9 = 3,
    Aspect16x10 = 4,
    AspectWide = 5,       // a little wider than 16:9
    AspectUltraWide = 6,  // 21:9
    AspectCustom = 7,
};

struct LayoutMetrics {
    int32_t AspectClass = AspectCustom;
    int32_t TileSize = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t LogoX = 0;
    int32_t LogoY = 0;
    int32_t LogoRiseStep = 0;
    int32_t LogoZoomPercent = 50;  // the logo's width in per cent of the screen's
};
extern LayoutMetrics Layout;
void ResetLayoutMetrics();

// The ratio width / height as two-decimal text, formatted with a point whatever the
// locale, and the class that text falls in; ClassifyAspect writes it to the run log too.
int AspectClassOf(int width, int height);
int ClassifyAspect(int width, int height);
// TileSize, OffsetX, OffsetY for a screen of that size and class.
void ComputeBoardMetrics(int screenWidth, int screenHeight, int aspectClass, LayoutMetrics& out);
// Centres the logo sprite (already zoomed to half the screen width) and works out its
// rise per title-intro step; the zoom starts again at 50 per cent.
void PlaceLogo();
// The screen pictures of an aspect class: wide, ultra-wide and odd shapes take the 16:9
// ones.
PictureFamily FamilyFor(int aspectClass);
