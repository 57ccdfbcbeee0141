// The window-size table.
#include "settings/resolutions.h"

#include <algorithm>
#include <cstdlib>

std::array<ResolutionEntry, kResolutionLastIndex + 1> ResolutionList;

namespace {
constexpr const char* kResolutionTexts[kResolutionLastIndex + 1] = {
    "1024x576",  "1280x720",  "1366x768",  "1920x1080", "2048x1152",
    "2560x1440", "2880x1620", "3200x1800", "3840x2160",
};

// Reads one number from an entry's text: field 1 is the part before 'x', any other field the part
// after it. Text without an 'x' gives 0, as every entry does before BuildResolutionList has run.
int ResolutionField(int index, int field) {
    if (index < 0) index = 0;
    if (index > kResolutionLastIndex) index = kResolutionLastIndex;
    const std::string& text = ResolutionList[index].Text;
    const size_t x = text.find('x');
    if (x == std::string::npos) return 0;
    // atoi stops at the first non-digit, so "1280x720" read from the start gives 1280, and read
    // from just past the 'x' gives 720.
    return std::atoi(text.c_str() + (field == 1 ? 0 : x + 1));
}
}  // namespace

void BuildResolutionList() {
    for (int i = 0; i <= kResolutionLastIndex; ++i)
        ResolutionList[i] = {kResolutionTexts[i]};
}

int ResolutionWidth(int index) {
    return ResolutionField(index, 1);
}
int ResolutionHeight(int index) {
    return ResolutionField(index, 2);
}

int FittingResolution(int index, int workWidth, int workHeight, int frameWidth, int frameHeight) {
    index = std::clamp(index, 0, kResolutionLastIndex);
    auto fits = [&](int i) {
        return ResolutionWidth(i) + frameWidth <= workWidth &&
               ResolutionHeight(i) + frameHeight <= workHeight;
    };
    // Entry 0 is never tested: it is returned even when it does not fit.
    while (index > 0 && !fits(index))
        --index;
    return index;
}
