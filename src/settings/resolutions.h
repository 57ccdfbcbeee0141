// The window sizes of the windowed mode, from "1024x576" to "3840x2160".
#pragma once

#include <array>
#include <string>

#include "platform/types.h"

constexpr int kResolutionLastIndex = 8;
struct ResolutionEntry {
    std::string Text;
    // Strips the settings panel renders for this row: normal, highlighted, disabled.
    platform::SpriteId Normal = platform::kNoSprite;
    platform::SpriteId Highlighted = platform::kNoSprite;
    platform::SpriteId Disabled = platform::kNoSprite;
};
extern std::array<ResolutionEntry, kResolutionLastIndex + 1> ResolutionList;
void BuildResolutionList();
// Width and height of entry `index` ("1280x720" gives 1280 and 720); index is clamped.
int ResolutionWidth(int index);
int ResolutionHeight(int index);

// The entry a window opens at: `index` (clamped) where that size with the window's frame
// (frameWidth x frameHeight more) fits a work area of workWidth x workHeight, else the
// largest entry below it that does, else the smallest.
int FittingResolution(int index, int workWidth, int workHeight, int frameWidth, int frameHeight);
