// Loading the data pack's assets into the game's numbered sprites, sounds and fonts:
// the font and sounds once at start-up, the pictures after every screen opening.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "assets/sprite_numbers.h"
#include "platform/types.h"

// Extraction buffer capacities.
constexpr size_t kFontSoundCapacity = 15728640;
constexpr size_t kScreenPictureCapacity = 4194304;
constexpr size_t kLogoCapacity = 409600;
constexpr size_t kPictureCapacity = 204800;

// Card face sprites, tile01 to tile30, by handle.
extern std::array<platform::SpriteId, kFaceCount> FaceTable;

// Font slots: points and weight, and the order they are loaded in.
struct FontSlotSpec {
    int points;
    bool bold;
};
constexpr int kFontSlotCount = 14;
extern const FontSlotSpec kFontSlots[kFontSlotCount];

std::string DataPackPath();
void LoadFontAndSounds();
void LoadPictures();
// Opens the fourteen font slots with the face "Baloo".
void LoadFontSlots();
// The picture family's three file names for an aspect class, and its log line.
struct PictureFamily {
    const char* title;
    const char* studioLogo;
    const char* background;
    const char* logLine;
};
PictureFamily FamilyFor(int aspectClass);
