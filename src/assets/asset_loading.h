// Loading the data pack's assets into the game's numbered sprites, sounds and fonts:
// the font and sounds once at start-up, the pictures after every screen opening.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "assets/data_pack.h"
#include "assets/sprite_numbers.h"
#include "platform/types.h"

// Extraction buffer capacities.
constexpr size_t kFontSoundCapacity = 15728640;
constexpr size_t kScreenPictureCapacity = 4194304;
constexpr size_t kLogoCapacity = 409600;
constexpr size_t kPictureCapacity = 204800;

// Card face sprites, tile01 to tile30, by handle.
extern std::array<platform::SpriteId, kFaceCount> FaceTable;

std::string DataPackPath();
// Each loader returns false at the first asset that cannot be had, naming it in `failed`
// (as the run log and the error report name it); start-up decides what that means.
bool LoadFontAndSounds(std::string& failed);
// Starts reading and decoding the sounds on a thread of their own, so that the music's
// decoding overlaps the rest of start-up; LoadFontAndSounds waits for it and reports its
// outcome in its turn. Without it, LoadFontAndSounds decodes them itself.
void StartDecodingSounds();
// The three screen pictures made for one family of screen shapes, and the family's name
// as the run log writes it.
struct PictureFamily {
    const char* title;
    const char* studioLogo;
    const char* background;
    const char* logLine;
};
// The screen the pictures are made for: its size, its picture family and the card size.
struct ScreenShape {
    int width = 0;
    int height = 0;
    PictureFamily family;
    int tileSize = 0;
};
bool LoadPictures(const ScreenShape& shape, std::string& failed);
// The same a step at a time, so that the studio logo can be on screen while the rest
// loads: the studio logo may come first (its run log lines still come in their turn),
// then each LoadNextPictures loads the next part until PicturesLoaded.
struct PictureLoading {
    ScreenShape shape;
    DataPack pack;
    int step = 0;
    bool studioLogoLoaded = false;
};
bool LoadStudioLogoFirst(PictureLoading& loading, std::string& failed);
// Starts making the studio logo for this screen on a thread of its own, while start-up
// goes on; LoadStudioLogoFirst takes it when it is for the same screen.
void StartMakingStudioLogo(const ScreenShape& shape);
bool LoadNextPictures(PictureLoading& loading, std::string& failed);
bool PicturesLoaded(const PictureLoading& loading);
// Opens the fourteen font slots with the face "Baloo".
void LoadFontSlots();
