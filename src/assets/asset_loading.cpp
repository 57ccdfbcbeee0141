// Asset loading: each asset passes through one buffer of fixed capacity, freed as soon
// as the asset has become a sprite, a sound or a file.
#include "assets/asset_loading.h"

#include <cmath>
#include <cstdio>
#include <future>
#include <iterator>
#include <memory>
#include <new>

#include "assets/data_pack.h"
#include "base/panel_layouts.h"
#include "base/paths.h"
#include "base/run_log.h"
#include "platform/platform.h"

std::array<platform::SpriteId, kFaceCount> FaceTable{};

namespace {

constexpr const char* kFontEntry = "Baloo-Regular.ttf";
constexpr const char* kFontFace = "Baloo";

struct Buffer {
    std::unique_ptr<unsigned char[]> bytes;
    size_t capacity = 0;
};

Buffer NewBuffer(size_t capacity) {
    Buffer b;
    // Not cleared: only the pages the asset fills are ever touched.
    b.bytes.reset(new (std::nothrow) unsigned char[capacity]);
    b.capacity = b.bytes ? capacity : 0;
    return b;
}

// Notes the asset that failed, for start-up to report; always false.
bool Fail(std::string& failed, const std::string& asset) {
    failed = asset;
    return false;
}

int64_t Extract(DataPack& pack, Buffer& buffer, const std::string& name) {
    if (!buffer.bytes) return -1;
    return DataPackExtract(pack, buffer.bytes.get(), buffer.capacity, name);
}

// The height of a w x h picture made `sw` wide, keeping its aspect.
int FittedHeight(int w, int h, int sw) {
    const float height = static_cast<float>(static_cast<double>(h) / w * sw);
    return static_cast<int>(std::nearbyint(height));
}

// A decoded screen picture made as wide as the screen (`sw`; 0 keeps its own size), its
// height keeping the picture's own aspect. Safe on any thread.
void FitToWidth(platform::ImageId image, int sw) {
    const int w = platform::ImageWidth(image);
    const int h = platform::ImageHeight(image);
    if (sw > 0 && w != sw && w > 0) platform::ResizeImage(image, sw, FittedHeight(w, h, sw));
}

// A screen picture as wide as the screen (`sw`; 0 keeps its own size), its height keeping
// the picture's own aspect; 0 with `failed` set when it cannot be had. Safe on any thread.
platform::ImageId MakeScreenImage(DataPack& pack, const char* file, const std::string& name, int sw,
                                  std::string& failed, std::string* png = nullptr) {
    auto none = [&](const std::string& asset) {
        Fail(failed, asset);
        return platform::ImageId{0};
    };
    Buffer buffer = NewBuffer(kScreenPictureCapacity);
    if (!buffer.bytes) return none("memory - " + name);
    int64_t size = file ? Extract(pack, buffer, file) : -1;
    if (size < 0) return none(file ? file : "image - " + name);
    if (png)
        png->assign(reinterpret_cast<const char*>(buffer.bytes.get()), static_cast<size_t>(size));
    platform::ImageId image = platform::DecodePngImage(buffer.bytes.get(), size);
    if (!image) return none("image - " + name);
    FitToWidth(image, sw);
    return image;
}

// Only ever shown whole: the screen's copy is all that is kept, made now rather than in
// the first frame that shows it. For kNoSprite the picture was only checked: it goes.
// The studio logo is drawn once and then stays on the screen for its 101 frames: given its
// PNG, the screen's copy goes too once it is shown (at 3840 x 2160, 32 MB).
void MakeScreenSprite(SpriteId sprite, platform::ImageId image, std::string png = {}) {
    if (sprite == platform::kNoSprite) {
        platform::FreeImage(image);
        return;
    }
    platform::CreateSpriteFromImage(sprite, image);
    platform::ReleaseSpritePixels(sprite);
    if (!png.empty()) platform::ShedSpriteOnceShown(sprite, std::move(png));
}

// `logged` false loads it without its lines in the run log, which then come in its turn.
bool LoadScreenPicture(DataPack& pack, SpriteId sprite, const char* file, const char* logName,
                       const char* familyLine, int sw, std::string& failed, bool logged = true) {
    const std::string name = logName;
    if (logged) LogLine("AspectRatio:", familyLine);
    std::string png;
    const platform::ImageId image =
        MakeScreenImage(pack, file, name, sw, failed, sprite == kSpriteStudioLogo ? &png : nullptr);
    if (!image) return false;
    MakeScreenSprite(sprite, image, std::move(png));
    if (logged) LogResult("Load asset (" + name + "):", true);
    return true;
}

void ZoomLogo(int sw) {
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

namespace {

struct SoundFile {
    platform::SoundId sound;
    const char* file;
};
constexpr SoundFile kSounds[] = {
    {kSoundMusic, "music.ogg"},
    {kSoundJingle, "points_ticker_bonus_score_reward_jingle_01.ogg"},
    {kSoundPair, "collect_item_14.ogg"},
};

// The sounds as the decoding thread left them: all of them, or up to the first that
// could not be had.
struct SoundsAhead {
    bool packOpened = false;
    bool outOfMemory = false;
    int decoded = 0;  // how many of kSounds, in order
    std::array<platform::DecodedSound, std::size(kSounds)> sounds;
};

SoundsAhead DecodeSounds(const std::string& packPath) {
    SoundsAhead ahead;
    try {
        DataPack pack;
        if (!DataPackOpen(pack, packPath)) return ahead;
        ahead.packOpened = true;
        for (const SoundFile& s : kSounds) {
            Buffer buffer = NewBuffer(kFontSoundCapacity);
            const int64_t size = Extract(pack, buffer, s.file);
            if (size < 0 || !platform::DecodeOgg(buffer.bytes.get(), static_cast<size_t>(size),
                                                 ahead.sounds[ahead.decoded]))
                break;
            ++ahead.decoded;
        }
        DataPackClose(pack);
    } catch (const std::bad_alloc&) {
        ahead.outOfMemory = true;
    }
    return ahead;
}

// Start-up's one decoding thread; a thread still running at exit is waited for.
std::future<SoundsAhead> SoundsDecoding;

}  // namespace

void StartDecodingSounds() {
    // An earlier start's thread, never waited for, is waited for as its future is replaced.
    SoundsDecoding = std::async(std::launch::async, [path = DataPackPath()] {
        // A real start shows the studio logo before it takes the sounds: the logo's making
        // and the window's opening go first. (Only this helper gives way: decoded in turn,
        // the sounds are on the game's own thread.)
        platform::LowerThreadPriority();
        return DecodeSounds(path);
    });
}

bool LoadFont(std::string& failed) {
    DataPack pack;
    if (!DataPackOpen(pack, DataPackPath())) return Fail(failed, "font");
    {
        Buffer buffer = NewBuffer(kFontSoundCapacity);
        int64_t size = Extract(pack, buffer, kFontEntry);
        if (size < 0) return Fail(failed, "font");
        // Without the private temporary folder the font has nowhere safe to go.
        const std::string folder = platform::TempDir();
        if (folder.empty()) return Fail(failed, "font");
        const std::string path = folder + kFontEntry;
        std::string_view bytes(reinterpret_cast<const char*>(buffer.bytes.get()),
                               static_cast<size_t>(size));
        if (size == 0 || !platform::WriteFileAtomic(path, bytes)) return Fail(failed, "font");
        platform::RegisterFontFile(path);
    }
    LogResult(std::string("Load asset (") + kFontEntry + "):", true);
    DataPackClose(pack);
    return true;
}

bool LoadSounds(std::string& failed) {
    if (!SoundsDecoding.valid())
        SoundsDecoding = std::async(std::launch::deferred, DecodeSounds, DataPackPath());
    SoundsAhead ahead = SoundsDecoding.get();
    if (ahead.outOfMemory) throw std::bad_alloc();
    if (!ahead.packOpened) return Fail(failed, "music and sfx");
    for (int i = 0; i < static_cast<int>(std::size(kSounds)); ++i) {
        const SoundFile& s = kSounds[i];
        if (i >= ahead.decoded || !platform::CreateSound(s.sound, std::move(ahead.sounds[i])))
            return Fail(failed, s.file);
        LogResult(std::string("Load asset (") + s.file + "):", true);
    }
    return true;
}

namespace {

ScreenImageAhead MakeScreenImageAhead(const std::string& packPath, const std::string& file,
                                      const std::string& logName, int width, bool keepPng) {
    ScreenImageAhead ahead{file, width, 0, {}};
    try {
        DataPack pack;
        std::string failed;
        if (DataPackOpen(pack, packPath))
            ahead.image = MakeScreenImage(pack, file.c_str(), logName, width, failed,
                                          keepPng ? &ahead.png : nullptr);
        DataPackClose(pack);
    } catch (const std::bad_alloc&) {
        // Made again on the game's thread, where running out of memory is reported.
    }
    return ahead;
}

void StartScreenImage(std::future<ScreenImageAhead>& ahead, const char* file, const char* logName,
                      int width, bool keepPng = false) {
    if (ahead.valid()) platform::FreeImage(ahead.get().image);
    if (!file) return;
    ahead = std::async(std::launch::async, MakeScreenImageAhead, DataPackPath(), std::string(file),
                       std::string(logName), width, keepPng);
}

// A screen picture made ahead for this file and width is taken; otherwise (or when it could
// not be made) it is loaded now, and fails as it always would.
bool TakeScreenPicture(std::future<ScreenImageAhead>& ahead, DataPack& pack, SpriteId sprite,
                       const char* file, const char* logName, const char* familyLine, int sw,
                       std::string& failed, bool logged = true) {
    if (ahead.valid()) {
        ScreenImageAhead made = ahead.get();
        if (made.image && file && made.file == file && made.width == sw) {
            if (logged) LogLine("AspectRatio:", familyLine);
            MakeScreenSprite(sprite, made.image,
                             sprite == kSpriteStudioLogo ? std::move(made.png) : "");
            if (logged) LogResult(std::string("Load asset (") + logName + "):", true);
            return true;
        }
        platform::FreeImage(made.image);
    }
    return LoadScreenPicture(pack, sprite, file, logName, familyLine, sw, failed, logged);
}

// Start-up makes the studio logo while it opens the window; a new screen checks it beside
// the title.
std::future<ScreenImageAhead> StudioLogoMaking;
// Before it knows the screen, start-up decodes the studio logo most screens show (16:9,
// wider and odd shapes): at its own size, for StartMakingStudioLogo to fit to the screen.
std::future<ScreenImageAhead> StudioLogoDecoding;
std::string StudioLogoDecodingFile;

// A checked studio logo keeps its own size: it is never shown.
int StudioLogoWidth(const PictureLoading& loading) {
    return loading.studioLogoChecked ? 0 : loading.shape.width;
}

}  // namespace

void ResetAssetLoading() {
    FaceTable.fill(platform::kNoSprite);
    SoundsDecoding = {};
    StudioLogoMaking = {};
    StudioLogoDecoding = {};
    StudioLogoDecodingFile.clear();
}

void StartDecodingStudioLogo(const char* file) {
    StartScreenImage(StudioLogoDecoding, file, "kup", 0, true);
    StudioLogoDecodingFile = file ? file : "";
}

void StartMakingStudioLogo(const ScreenShape& shape) {
    if (!StudioLogoDecoding.valid()) {
        StartScreenImage(StudioLogoMaking, shape.family.studioLogo, "kup", shape.width, true);
        return;
    }
    if (StudioLogoMaking.valid()) platform::FreeImage(StudioLogoMaking.get().image);
    // The decoding started early is fitted to the screen when it is this screen's logo.
    // Otherwise this screen's is made at once, beside it, and the early one goes after.
    StudioLogoMaking = std::async(
        std::launch::async, [decoding = std::move(StudioLogoDecoding), packPath = DataPackPath(),
                             file = std::string(shape.family.studioLogo), width = shape.width,
                             early = StudioLogoDecodingFile]() mutable {
            if (early != file) {
                ScreenImageAhead made = MakeScreenImageAhead(packPath, file, "kup", width, true);
                platform::FreeImage(decoding.get().image);
                return made;
            }
            ScreenImageAhead decoded = decoding.get();
            if (decoded.image) {
                try {
                    FitToWidth(decoded.image, width);
                    decoded.width = width;
                    return decoded;
                } catch (const std::bad_alloc&) {
                    // Made again on the game's thread, where running out is reported.
                }
            }
            platform::FreeImage(decoded.image);
            return MakeScreenImageAhead(packPath, file, "kup", width, true);
        });
}

bool LoadStudioLogoFirst(PictureLoading& loading, std::string& failed) {
    if (loading.pack.Version == 0 && !DataPackOpen(loading.pack, DataPackPath()))
        return Fail(failed, "");
    const ScreenShape& shape = loading.shape;
    if (!TakeScreenPicture(StudioLogoMaking, loading.pack, kSpriteStudioLogo,
                           shape.family.studioLogo, "kup", shape.family.logLine, shape.width,
                           failed, false))
        return false;
    loading.studioLogoLoaded = true;
    return true;
}

namespace {

struct PanelPicture {
    const char* file;
    SpriteId templateSprite;
};
// Help and credits share a picture, so do the in-game menu and the result panel;
// each panel still gets a template of its own.
constexpr PanelPicture kPanels[] = {
    {"credits.png", kSpriteCreditsTemplate},   {"credits.png", kSpriteHelpTemplate},
    {"quit.png", kSpriteQuitTemplate},         {"mainmenu.png", kSpriteMainMenuTemplate},
    {"ingamemenu.png", kSpriteResultTemplate}, {"ingamemenu.png", kSpriteGameMenuTemplate},
    {"settings.png", kSpriteSettingsTemplate},
};
constexpr int kPanelCount = static_cast<int>(std::size(kPanels));

// The plain pictures in the order the steps load them: the small ones, each panel's, each
// card face, the card pictures and strips.
constexpr const char* kSmallPictures[] = {"shadow.png", "pointer.png", "logo.png"};
constexpr int kLogoPicture = 2;
constexpr const char* kCardPictures[] = {"back.png", "cardshadow.png", "focus.png",
                                         "menu_template.png", "settings_template.png"};
constexpr int kFirstPanelPicture = static_cast<int>(std::size(kSmallPictures));
constexpr int kFirstFacePicture = kFirstPanelPicture + kPanelCount;
constexpr int kFirstCardPicture = kFirstFacePicture + kFaceCount;
constexpr int kPlainPictureCount = kFirstCardPicture + static_cast<int>(std::size(kCardPictures));

std::string PlainFile(int index) {
    if (index < kFirstPanelPicture) return kSmallPictures[index];
    if (index < kFirstFacePicture) return kPanels[index - kFirstPanelPicture].file;
    if (index >= kFirstCardPicture) return kCardPictures[index - kFirstCardPicture];
    char name[16];
    std::snprintf(name, sizeof name, "tile%02d.png", index - kFirstFacePicture + 1);
    return name;
}

constexpr size_t kPicturesDecoding = 2;

// Reads plain picture `index` from the pack and starts decoding it on another thread, after
// those already decoding; nothing past the last one.
void StartPlainPicture(PictureLoading& loading, int index) {
    if (index >= kPlainPictureCount) return;
    PictureAhead& ahead = loading.ahead.emplace_back();
    ahead.index = index;
    Buffer buffer = NewBuffer(index == kLogoPicture ? kLogoCapacity : kPictureCapacity);
    ahead.size = Extract(loading.pack, buffer, PlainFile(index));
    if (ahead.size < 0) return;
    ahead.png = std::move(buffer.bytes);
    ahead.decoded = std::async(std::launch::async, platform::DecodePngPixels, ahead.png.get(),
                               static_cast<size_t>(ahead.size));
}

// Makes plain picture `index` into the sprite (`packed`: a template kept as its PNG only)
// and keeps the next ones decoding meanwhile; kNoSprite when it is missing or does not decode.
SpriteId MakePlainPicture(PictureLoading& loading, int index, SpriteId sprite,
                          bool packed = false) {
    std::deque<PictureAhead>& queue = loading.ahead;
    if (queue.empty() || queue.front().index != index) {
        queue.clear();  // waits for decodings still running, which read their `png`
        StartPlainPicture(loading, index);
        if (queue.empty()) return platform::kNoSprite;  // no such picture
    }
    PictureAhead ahead = std::move(queue.front());
    queue.pop_front();
    for (int next = index + 1 + static_cast<int>(queue.size());
         queue.size() < kPicturesDecoding && next < kPlainPictureCount; ++next)
        StartPlainPicture(loading, next);
    const int64_t size = ahead.size;
    platform::DecodedPng decoded = size < 0 ? platform::DecodedPng{} : ahead.decoded.get();
    std::string png;
    if (packed && size >= 0)
        png.assign(reinterpret_cast<const char*>(ahead.png.get()), static_cast<size_t>(size));
    if (size < 0) return platform::kNoSprite;
    return packed ? platform::CreatePackedSpriteFromPng(sprite, std::move(png), std::move(decoded))
                  : platform::CreateSpriteFromPng(sprite, std::move(decoded));
}

// A picture that does not decode is as damaged as a missing one.
bool LoadPlainPicture(PictureLoading& loading, int index, SpriteId sprite, std::string& failed,
                      bool packed = false) {
    const std::string file = PlainFile(index);
    if (MakePlainPicture(loading, index, sprite, packed) == platform::kNoSprite)
        return Fail(failed, file);
    LogResult("Load asset (" + file + "):", true);
    return true;
}

// Steps of the loading, in order: the screen pictures and small ones, each panel, each
// card face, then the card pictures and strips.
constexpr int kFirstPanelStep = 2;
constexpr int kFirstFaceStep = kFirstPanelStep + kPanelCount;
constexpr int kLastStep = kFirstFaceStep + kFaceCount;

bool LoadScreenPictures(PictureLoading& loading, std::string& failed) {
    DataPack& pack = loading.pack;
    const ScreenShape& shape = loading.shape;
    const PictureFamily& family = shape.family;
    if (!LoadScreenPicture(pack, kSpriteTitle, family.title, "title", family.logLine, shape.width,
                           failed))
        return false;
    if (loading.studioLogoLoaded) {
        LogLine("AspectRatio:", family.logLine);
        LogResult("Load asset (kup):", true);
    } else if (!TakeScreenPicture(
                   StudioLogoMaking, pack,
                   loading.studioLogoChecked ? platform::kNoSprite : kSpriteStudioLogo,
                   family.studioLogo, "kup", family.logLine, StudioLogoWidth(loading), failed)) {
        return false;
    }
    return true;
}

// Above 1920 x 1080 the board's background, which shows only in play, is made after the
// title intro (MakePicturesForPlay), when the intro's shrinking logo no longer holds its
// memory: at 3840 x 2160 the two would hold 100 MB together. Smaller screens have room,
// and make it with the rest while the studio logo shows.
bool PlayPicturesPutOff(const ScreenShape& shape) {
    return int64_t{shape.width} * shape.height > int64_t{1920} * 1080;
}

// The board's background. Put off, it is only decoded in its turn (at its own size, on
// another thread), which tells whether it can be had, and its PNG is kept.
bool LoadBoardBackground(PictureLoading& loading, std::string& failed) {
    const ScreenShape& shape = loading.shape;
    const PictureFamily& family = shape.family;
    if (!PlayPicturesPutOff(shape)) {
        return TakeScreenPicture(loading.background, loading.pack, kSpriteBoardBackground,
                                 family.background, "background", family.logLine, shape.width,
                                 failed);
    }
    LogLine("AspectRatio:", family.logLine);
    ScreenImageAhead made;
    if (loading.background.valid()) made = loading.background.get();
    if (!made.image || made.file != family.background) {
        platform::FreeImage(made.image);
        made = ScreenImageAhead{family.background, 0, 0, {}};
        made.image =
            MakeScreenImage(loading.pack, family.background, "background", 0, failed, &made.png);
        if (!made.image) return false;
    }
    const int w = platform::ImageWidth(made.image), h = platform::ImageHeight(made.image);
    platform::FreeImage(made.image);
    const bool fitted = shape.width > 0 && w != shape.width && w > 0;
    platform::CreateSpriteMadeLater(kSpriteBoardBackground, std::move(made.png),
                                    fitted ? shape.width : w,
                                    fitted ? FittedHeight(w, h, shape.width) : h);
    LogResult("Load asset (background):", true);
    return true;
}

bool LoadBackgroundAndLogo(PictureLoading& loading, std::string& failed) {
    if (!LoadBoardBackground(loading, failed)) return false;
    const ScreenShape& shape = loading.shape;

    if (!LoadPlainPicture(loading, 0, kSpriteShadow, failed) ||
        !LoadPlainPicture(loading, 1, kSpritePointer, failed) ||
        !LoadPlainPicture(loading, kLogoPicture, kSpriteGameLogo, failed)) {
        return false;
    }
    ZoomLogo(shape.width);
    // Drawn at this size from the intro's first frame on.
    platform::PrepareSprite(kSpriteGameLogo);
    return true;
}

// The panel itself is made when it is built, from the pixels the template keeps for it.
bool LoadPanel(PictureLoading& loading, int n, std::string& failed) {
    return LoadPlainPicture(loading, kFirstPanelPicture + n, kPanels[n].templateSprite, failed,
                            true);
}

bool LoadFace(PictureLoading& loading, int n, std::string& failed) {
    const ScreenShape& shape = loading.shape;
    FaceTable[n - 1] = MakePlainPicture(loading, kFirstFacePicture + n - 1, platform::kNewSprite);
    // A face that does not decode is as damaged as a missing one.
    if (FaceTable[n - 1] == platform::kNoSprite) return Fail(failed, "temps");
    LogResult("Load asset (temps):", true);
    platform::ZoomSprite(FaceTable[n - 1], shape.tileSize, shape.tileSize);
    // Scaled now, not in the frame where the face is first turned; only the card-sized
    // picture is kept.
    platform::ReleaseSpritePixels(FaceTable[n - 1]);
    return true;
}

bool LoadCardsAndStrips(PictureLoading& loading, std::string& failed) {
    const ScreenShape& shape = loading.shape;
    if (!LoadPlainPicture(loading, kFirstCardPicture, kSpriteCardBack, failed)) return false;
    platform::ZoomSprite(kSpriteCardBack, shape.tileSize, shape.tileSize);
    platform::ReleaseSpritePixels(kSpriteCardBack);
    if (!LoadPlainPicture(loading, kFirstCardPicture + 1, kSpriteCardShadow, failed)) return false;
    platform::ZoomSprite(kSpriteCardShadow, shape.tileSize, shape.tileSize);
    platform::ReleaseSpritePixels(kSpriteCardShadow);
    if (!LoadPlainPicture(loading, kFirstCardPicture + 2, kSpriteFocus, failed)) return false;
    platform::CopySprite(kSpriteFocus, kSpriteCardFocus);
    const int ring = shape.tileSize * layout::kFocusRing / layout::kFocusHeld;
    platform::ZoomSprite(kSpriteCardFocus, ring, ring);
    platform::ReleaseSpritePixels(kSpriteCardFocus);
    if (!LoadPlainPicture(loading, kFirstCardPicture + 3, kSpriteButtonStripTemplate, failed) ||
        !LoadPlainPicture(loading, kFirstCardPicture + 4, kSpriteRowStripTemplate, failed)) {
        return false;
    }
    DataPackClose(loading.pack);
    platform::CopySprite(kSpriteShadow, kSpriteDimOverlay);
    platform::ZoomSprite(kSpriteDimOverlay, shape.width, shape.height);
    platform::KeepSpriteAsRuns(kSpriteDimOverlay);
    platform::PrepareSprite(kSpriteDimOverlay);
    return true;
}

}  // namespace

namespace {

// Waits for what a failed loading still has under way on other threads and lets it go, so
// that nothing runs on while the game closes (its exit tears down what they would touch).
void AbandonPictures(PictureLoading& loading) {
    loading.ahead.clear();
    StartScreenImage(loading.background, nullptr, "", 0);
    StartScreenImage(StudioLogoMaking, nullptr, "", 0);
}

bool LoadPicturesStep(PictureLoading& loading, std::string& failed) {
    if (PicturesLoaded(loading)) return true;
    if (loading.step == 0 && loading.pack.Version == 0 &&
        !DataPackOpen(loading.pack, DataPackPath()))
        return Fail(failed, "");
    const int step = loading.step++;
    if (step == 0) {
        // The studio logo (made, or on a new screen only checked), the board background and
        // the first small picture are made on other threads while this one makes the title.
        const ScreenShape& shape = loading.shape;
        if (!loading.studioLogoLoaded)
            StartScreenImage(StudioLogoMaking, shape.family.studioLogo, "kup",
                             StudioLogoWidth(loading), !loading.studioLogoChecked);
        const bool putOff = PlayPicturesPutOff(shape);
        StartScreenImage(loading.background, shape.family.background, "background",
                         putOff ? 0 : shape.width, putOff);
        loading.ahead.clear();
        StartPlainPicture(loading, 0);
        return LoadScreenPictures(loading, failed);
    }
    if (step == 1) return LoadBackgroundAndLogo(loading, failed);
    if (step < kFirstFaceStep) return LoadPanel(loading, step - kFirstPanelStep, failed);
    if (step < kLastStep) return LoadFace(loading, step - kFirstFaceStep + 1, failed);
    return LoadCardsAndStrips(loading, failed);
}

}  // namespace

bool LoadNextPictures(PictureLoading& loading, std::string& failed) {
    try {
        if (LoadPicturesStep(loading, failed)) return true;
    } catch (...) {
        AbandonPictures(loading);
        throw;
    }
    AbandonPictures(loading);
    return false;
}

bool PicturesLoaded(const PictureLoading& loading) {
    return loading.step > kLastStep;
}

bool LoadPictures(const ScreenShape& shape, std::string& failed) {
    PictureLoading loading;
    loading.shape = shape;
    while (!PicturesLoaded(loading))
        if (!LoadNextPictures(loading, failed)) return false;
    return true;
}

void MakePicturesForPlay() {
    platform::MakeSpriteSoon(kSpriteBoardBackground);
}

void LoadFontSlots() {
    static constexpr int kOrder[layout::kFontSlotCount] = {0, 1, 12, 13, 10, 11, 4,
                                                           5, 2, 3,  8,  9,  6,  7};
    for (int slot : kOrder) {
        platform::LoadFont(slot, kFontFace, layout::kFonts[slot].points, layout::kFonts[slot].bold);
    }
}
