// Asset loading: each asset passes through one zero-filled buffer of fixed capacity,
// freed as soon as the asset has become a sprite, a sound or a file.
#include "assets/asset_loading.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "assets/data_pack.h"
#include "display/layout_metrics.h"
#include "display/screen_modes.h"
#include "platform/platform.h"
#include "shell/global_state.h"
#include "shell/run_log.h"
#include "shell/shutdown.h"

std::array<platform::SpriteId, kFaceCount> FaceTable{};

const FontSlotSpec kFontSlots[kFontSlotCount] = {
    {60, true},  {130, false}, {35, true},  {80, false}, {46, true},  {80, false}, {60, true},
    {80, false}, {30, true},   {80, false}, {60, true},  {80, false}, {60, true},  {80, false},
};

namespace {

constexpr const char* kFontEntry = "Baloo-Regular.ttf";
constexpr const char* kFontFace = "Baloo";

struct Buffer {
    std::unique_ptr<unsigned char[]> bytes;
    size_t capacity = 0;
};

Buffer NewBuffer(size_t capacity) {
    Buffer b;
    b.bytes.reset(new (std::nothrow) unsigned char[capacity]());
    b.capacity = b.bytes ? capacity : 0;
    return b;
}

int64_t Extract(DataPack& pack, Buffer& buffer, const std::string& name) {
    if (!buffer.bytes) return -1;
    return DataPackExtract(pack, buffer.bytes.get(), buffer.capacity, name);
}

// The picture is as wide as the screen; its height keeps the picture's own aspect.
void LoadScreenPicture(DataPack& pack, SpriteId sprite, const char* file, const char* logName,
                       const char* familyLine) {
    const std::string name = logName;
    Buffer buffer = NewBuffer(kScreenPictureCapacity);
    if (!buffer.bytes) FatalAssetError("memory - " + name);
    LogLine("AspectRatio:", familyLine);
    int64_t size = file ? Extract(pack, buffer, file) : -1;
    if (size < 0) FatalAssetError(file ? file : "image - " + name);
    platform::ImageId image = platform::DecodePngImage(buffer.bytes.get(), size);
    if (!image) FatalAssetError("image - " + name);
    const int sw = Display.ScreenWidth;
    int w = platform::ImageWidth(image);
    int h = platform::ImageHeight(image);
    if (w != sw && w > 0) {
        float height = static_cast<float>(static_cast<double>(h) / w * sw);
        h = static_cast<int>(std::nearbyint(height));
        platform::ResizeImage(image, sw, h);
    }
    if (platform::CreateSprite(sprite, sw, h) != platform::kNoSprite &&
        platform::StartDrawing(sprite)) {
        platform::DrawImage(image, 0, 0);
        platform::StopDrawing();
    }
    platform::FreeImage(image);
    LogResult("Load asset (" + name + "):", true);
}

void LoadPlainPicture(DataPack& pack, const char* file, SpriteId sprite, size_t capacity) {
    Buffer buffer = NewBuffer(capacity);
    if (!buffer.bytes) return;  // the sprite stays empty
    int64_t size = Extract(pack, buffer, file);
    if (size < 0) FatalAssetError(file);
    // A picture that does not decode leaves its sprite empty; drawing it draws nothing.
    platform::CreateSpriteFromPng(sprite, buffer.bytes.get(), static_cast<size_t>(size));
    LogResult(std::string("Load asset (") + file + "):", true);
}

void ZoomLogo() {
    const int sw = Display.ScreenWidth;
    int w = platform::SpriteWidth(kSpriteGameLogo);
    int h = platform::SpriteHeight(kSpriteGameLogo);
    if (w <= 0) return;
    float height = static_cast<float>(static_cast<double>(h) / w * (sw / 100.0 * 50));
    platform::ZoomSprite(kSpriteGameLogo, (sw / 100) * 50,
                         static_cast<int>(std::nearbyint(height)));
}

}  // namespace

std::string DataPackPath() {
    return Paths.GameDir + "Tandrel.data";
}

PictureFamily FamilyFor(int aspectClass) {
    switch (aspectClass) {
        case Aspect3x2:
            return {"title_3x2.png", "kup_3x2.png", "03_3x2.png", "3:2"};
        case Aspect4x3:
            return {"title_4x3.png", "kup_4x3.png", "03_4x3.png", "3:3"};
        case Aspect5x4:
            return {"title_5x4.png", "kup_5x4.png", "03_5x4.png", "5:4"};
        case Aspect16x9:
            return {"title_16x9.png", "kup_16x9.png", "03_16x9.png", "16:9"};
        case Aspect16x10:
            return {"title_16x10.png", "kup_16x10.png", "03_16x10.png", "16:10"};
        default:
            // Wide, ultra-wide and odd shapes all use the 16:9 pictures.
            return {"title_16x9.png", "kup_16x9.png", "03_16x9.png", "custom"};
    }
}

void LoadFontAndSounds() {
    DataPack pack;
    if (!DataPackOpen(pack, DataPackPath())) FatalAssetError("font");
    {
        Buffer buffer = NewBuffer(kFontSoundCapacity);
        int64_t size = Extract(pack, buffer, kFontEntry);
        if (size < 0) FatalAssetError("font");
        // Without the private temporary folder the font has nowhere safe to go.
        const std::string folder = platform::TempDir();
        if (folder.empty()) FatalAssetError("font");
        const std::string path = folder + kFontEntry;
        std::string_view bytes(reinterpret_cast<const char*>(buffer.bytes.get()),
                               static_cast<size_t>(size));
        if (size == 0 || !platform::WriteFileAtomic(path, bytes)) FatalAssetError("font");
        platform::RegisterFontFile(path);
    }
    LogResult(std::string("Load asset (") + kFontEntry + "):", true);
    DataPackClose(pack);

    if (!DataPackOpen(pack, DataPackPath())) FatalAssetError("music and sfx");
    struct SoundFile {
        platform::SoundId sound;
        const char* file;
    };
    static constexpr SoundFile kSounds[] = {
        {kSoundMusic, "music.ogg"},
        {kSoundJingle, "points_ticker_bonus_score_reward_jingle_01.ogg"},
        {kSoundPair, "collect_item_14.ogg"},
    };
    for (const SoundFile& s : kSounds) {
        Buffer buffer = NewBuffer(kFontSoundCapacity);
        int64_t size = Extract(pack, buffer, s.file);
        if (size < 0 ||
            !platform::CreateSoundFromOgg(s.sound, buffer.bytes.get(), static_cast<size_t>(size))) {
            FatalAssetError(s.file);
        }
        LogResult(std::string("Load asset (") + s.file + "):", true);
    }
    DataPackClose(pack);
}

void LoadPictures() {
    DataPack pack;
    if (!DataPackOpen(pack, DataPackPath())) FatalAssetError("");
    const PictureFamily family = FamilyFor(Layout.AspectClass);
    LoadScreenPicture(pack, kSpriteTitle, family.title, "title", family.logLine);
    LoadScreenPicture(pack, kSpriteStudioLogo, family.studioLogo, "kup", family.logLine);
    LoadScreenPicture(pack, kSpriteBoardBackground, family.background, "background",
                      family.logLine);

    LoadPlainPicture(pack, "shadow.png", kSpriteShadow, kPictureCapacity);
    LoadPlainPicture(pack, "pointer.png", kSpritePointer, kPictureCapacity);
    LoadPlainPicture(pack, "logo.png", kSpriteGameLogo, kLogoCapacity);
    ZoomLogo();
    struct PanelPicture {
        const char* file;
        SpriteId templateSprite;
    };
    // Help and credits share a picture, so do the in-game menu and the result panel;
    // each panel still gets a template of its own.
    static constexpr PanelPicture kPanels[] = {
        {"credits.png", kSpriteCreditsTemplate},   {"credits.png", kSpriteHelpTemplate},
        {"quit.png", kSpriteQuitTemplate},         {"mainmenu.png", kSpriteMainMenuTemplate},
        {"ingamemenu.png", kSpriteResultTemplate}, {"ingamemenu.png", kSpriteGameMenuTemplate},
        {"settings.png", kSpriteSettingsTemplate},
    };
    for (const PanelPicture& p : kPanels) {
        LoadPlainPicture(pack, p.file, p.templateSprite, kPictureCapacity);
        platform::CopySprite(p.templateSprite, p.templateSprite - 1);
    }

    for (int n = 1; n <= kFaceCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "tile%02d.png", n);
        Buffer buffer = NewBuffer(kPictureCapacity);
        FaceTable[n - 1] = platform::kNoSprite;
        if (!buffer.bytes) continue;
        int64_t size = Extract(pack, buffer, name);
        if (size < 0) FatalAssetError("temps");
        FaceTable[n - 1] = platform::CreateSpriteFromPng(platform::kNewSprite, buffer.bytes.get(),
                                                         static_cast<size_t>(size));
        LogResult("Load asset (temps):", true);
        platform::ZoomSprite(FaceTable[n - 1], Layout.TileSize, Layout.TileSize);
    }

    LoadPlainPicture(pack, "back.png", kSpriteCardBack, kPictureCapacity);
    platform::ZoomSprite(kSpriteCardBack, Layout.TileSize, Layout.TileSize);
    LoadPlainPicture(pack, "cardshadow.png", kSpriteCardShadow, kPictureCapacity);
    platform::ZoomSprite(kSpriteCardShadow, Layout.TileSize, Layout.TileSize);
    LoadPlainPicture(pack, "menu_template.png", kSpriteButtonStripTemplate, kPictureCapacity);
    LoadPlainPicture(pack, "settings_template.png", kSpriteRowStripTemplate, kPictureCapacity);
    DataPackClose(pack);

    platform::CopySprite(kSpriteShadow, kSpriteDimOverlay);
    platform::ZoomSprite(kSpriteDimOverlay, Display.ScreenWidth, Display.ScreenHeight);
}

void LoadFontSlots() {
    static constexpr int kOrder[kFontSlotCount] = {0, 1, 12, 13, 10, 11, 4, 5, 2, 3, 8, 9, 6, 7};
    for (int slot : kOrder) {
        platform::LoadFont(slot, kFontFace, kFontSlots[slot].points, kFontSlots[slot].bold);
    }
}
