// Loading the data pack's assets into the game's numbered sprites, sounds and fonts:
// the font and sounds once at start-up, the pictures after every screen opening.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <string>

#include "assets/data_pack.h"
#include "assets/sprite_numbers.h"
#include "base/board_shape.h"
#include "platform/sprite.h"
#include "platform/types.h"

// Extraction buffer capacities.
constexpr size_t kFontSoundCapacity = 15728640;
constexpr size_t kScreenPictureCapacity = 4194304;
constexpr size_t kLogoCapacity = 409600;
constexpr size_t kPictureCapacity = 204800;

// Card face sprites, tile01 to tile30: the sprite of face index k is FaceTable[k].
extern std::array<platform::SpriteId, kFaceCount> FaceTable;
// No faces and no loading under way: a thread still decoding is waited for.
void ResetAssetLoading();

std::string DataPackPath();
// Each loader returns false at the first asset that cannot be had, naming it in `failed`
// (as the run log and the error report name it); start-up decides what that means.
// The font, then (in its turn) the sounds.
bool LoadFont(std::string& failed);
bool LoadSounds(std::string& failed);
// Starts reading and decoding the sounds on a thread of their own, so that the music's
// decoding overlaps the rest of start-up; LoadSounds waits for it and reports its outcome
// in its turn. Without it, LoadSounds decodes them itself.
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
// Each plain picture's PNG is read on the game's thread and decoded on another while the
// game's thread makes the sprite of the one before; the next two decode side by side, so
// that steps taken one after another (a new screen) keep two processors busy.
struct PictureAhead {
    int index = -1;     // in the order the steps load the plain pictures
    int64_t size = -1;  // -1: not in the pack
    std::unique_ptr<unsigned char[]> png;
    std::future<platform::DecodedPng> decoded;  // waited for before `png` goes
};
// A screen picture made on a thread of its own for one screen width: its file and its
// image, 0 when it could not be made (it is then made again in its turn, failing there as
// it always would).
struct ScreenImageAhead {
    std::string file;
    int width = 0;
    platform::ImageId image = 0;
    std::string png;  // the file itself, kept for the studio logo
};
struct PictureLoading {
    ScreenShape shape;
    DataPack pack;
    int step = 0;
    bool studioLogoLoaded = false;
    // A new screen shows no studio logo: it is only decoded, at its own size, so that its
    // line in the run log is true, and not kept.
    bool studioLogoChecked = false;
    std::deque<PictureAhead> ahead;  // in the order they are taken
    std::future<ScreenImageAhead> background;
};
bool LoadStudioLogoFirst(PictureLoading& loading, std::string& failed);
// Starts making the studio logo for this screen on a thread of its own, while start-up
// goes on; LoadStudioLogoFirst takes it when it is for the same screen.
void StartMakingStudioLogo(const ScreenShape& shape);
// Starts decoding the studio logo `file` before the screen is known, for the next
// StartMakingStudioLogo to take when the screen shows that one.
void StartDecodingStudioLogo(const char* file);
bool LoadNextPictures(PictureLoading& loading, std::string& failed);
bool PicturesLoaded(const PictureLoading& loading);
// Starts making what only play shows and the loading put off (the board's background,
// above 1920 x 1080).
void MakePicturesForPlay();
// Opens the fourteen font slots with the face "Baloo".
void LoadFontSlots();
