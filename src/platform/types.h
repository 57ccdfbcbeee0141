// Plain types shared by the platform layer and the game. No SDL in here or in any
// platform header: the game only ever sees these.
#pragma once

#include <cstdint>

namespace platform {

// Sprites are addressed by small fixed numbers (0..kMaxFixedSprite) chosen by the game,
// or by handles the layer hands out for kNewSprite. kNoSprite means failure / none.
using SpriteId = int32_t;
constexpr SpriteId kNoSprite = -1;
constexpr SpriteId kNewSprite = -2;
constexpr SpriteId kMaxFixedSprite = 255;

using ImageId = int32_t;    // off-screen images, always handles; 0 = none
using FontId = int32_t;     // font slots 0..31
using SoundId = int32_t;    // sound slots 0..31
using ChannelId = int32_t;  // playing channel handle; 0 = none
using CursorId = int32_t;   // loaded cursor handle; 0 = none

// Colour as the game states it: red, green, blue, alpha, 0..255 each.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba&) const = default;
};
constexpr Rgba kWhite{255, 255, 255, 255};

}  // namespace platform
