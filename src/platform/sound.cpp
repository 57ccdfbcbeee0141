// Sound over SDL_mixer: Ogg Vorbis decoded whole with libvorbisfile, converted to the
// mixer's format once, and played on channels handed out as stable handles.
#include "platform/sound.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_internal.h"

namespace platform {

namespace {

constexpr int kSoundSlots = 32;
// A decoded sound larger than this is refused: ten minutes of 48 kHz stereo is 110 MB.
constexpr size_t kMaxDecodedBytes = size_t{256} << 20;

bool opened = false;
bool silent = false;
int mixFrequency = 0;
Uint16 mixFormat = 0;
int mixChannels = 0;
std::array<Mix_Chunk*, kSoundSlots> chunks{};

// The handle now playing on each mixer channel; a handle is never given out twice, so a
// stale one (a finished sound's) cannot touch the sound that took its channel over.
std::vector<ChannelId> channelOwner;
ChannelId nextChannel = 1;

struct Memory {
    const unsigned char* data;
    size_t size;
    size_t at;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    Memory* memory = static_cast<Memory*>(source);
    if (size == 0) return 0;
    size_t items = std::min(count, (memory->size - memory->at) / size);
    std::memcpy(out, memory->data + memory->at, items * size);
    memory->at += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    Memory* memory = static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(memory->at)
                                            : static_cast<ogg_int64_t>(memory->size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(memory->size)) return -1;
    memory->at = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->at);
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Opens the mixer on one of SDL's silent drivers; the environment is how SDL 2 lets a
// program pick its audio driver, and it is put back at once.
bool OpenSilentMixer(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    const char* oldFile = std::getenv("SDL_DISKAUDIOFILE");
    std::string savedFile = oldFile ? oldFile : "";
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    bool ok = OpenMixer();
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (oldFile)
        setenv("SDL_DISKAUDIOFILE", savedFile.c_str(), 1);
    else
        unsetenv("SDL_DISKAUDIOFILE");
    return ok;
}

int MixerChannelOf(ChannelId channel) {
    if (channel <= 0) return -1;
    for (size_t i = 0; i < channelOwner.size(); ++i)
        if (channelOwner[i] == channel) return static_cast<int>(i);
    return -1;
}

int MixerVolume(int volume) {
    return (std::clamp(volume, 0, 100) * MIX_MAX_VOLUME + 50) / 100;
}

}  // namespace

namespace internal {

void ShutdownSound() {
    if (!opened) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : chunks) {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    channelOwner.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
    silent = false;
}

}  // namespace internal

bool InitSound() {
    if (opened) return true;
    silent = false;
    // No sound device must not keep the game from starting: it then plays in silence.
    if (!OpenMixer()) {
        silent = OpenSilentMixer("dummy") || OpenSilentMixer("disk");
        if (!silent) return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0))
        silent = true;
    Mix_QuerySpec(&mixFrequency, &mixFormat, &mixChannels);
    channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
    opened = true;
    return true;
}

bool SoundIsSilent() {
    return silent;
}

bool CreateSoundFromOgg(SoundId sound, const void* data, size_t size) {
    if (!opened || sound < 0 || sound >= kSoundSlots || !data || size == 0) return false;
    Memory memory{static_cast<const unsigned char*>(data), size, 0};
    OggVorbis_File file;
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 ||
        info->rate > 384000) {
        ov_clear(&file);
        return false;
    }
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);

    std::vector<char> pcm;
    ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0 && static_cast<uint64_t>(total) * channels * 2 <= kMaxDecodedBytes)
        pcm.reserve(static_cast<size_t>(total) * channels * 2);
    char buffer[16384];
    int section = 0;
    bool ok = true;
    for (;;) {
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: go on with what follows
        // A stream whose later sections change format cannot be one chunk.
        vorbis_info* now = ov_info(&file, -1);
        if (got < 0 || !now || now->channels != channels || now->rate != info->rate ||
            pcm.size() + static_cast<size_t>(got) > kMaxDecodedBytes) {
            ok = false;
            break;
        }
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&file);
    if (!ok || pcm.empty()) return false;

    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, mixFormat,
                          static_cast<Uint8>(mixChannels), mixFrequency) < 0)
        return false;
    convert.len = static_cast<int>(pcm.size());
    // SDL_malloc, because the mixer frees an `allocated` chunk's buffer with SDL_free.
    auto* converted =
        static_cast<Uint8*>(SDL_malloc(pcm.size() * static_cast<size_t>(convert.len_mult)));
    if (!converted) return false;
    std::memcpy(converted, pcm.data(), pcm.size());
    convert.buf = converted;
    Uint32 length = static_cast<Uint32>(pcm.size());
    if (convert.needed) {
        if (SDL_ConvertAudio(&convert) != 0) {
            SDL_free(converted);
            return false;
        }
        length = static_cast<Uint32>(convert.len_cvt);
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(converted, length);
    if (!chunk) {
        SDL_free(converted);
        return false;
    }
    chunk->allocated = 1;
    if (chunks[sound]) {
        // A chunk still playing must be stopped before its samples go.
        for (size_t i = 0; i < channelOwner.size(); ++i)
            if (Mix_GetChunk(static_cast<int>(i)) == chunks[sound] &&
                Mix_Playing(static_cast<int>(i)))
                Mix_HaltChannel(static_cast<int>(i));
        Mix_FreeChunk(chunks[sound]);
    }
    chunks[sound] = chunk;
    return true;
}

ChannelId PlaySound(SoundId sound, bool loop, int volume) {
    if (!opened || sound < 0 || sound >= kSoundSlots || !chunks[sound]) return 0;
    int free = -1;
    for (size_t i = 0; i < channelOwner.size() && free < 0; ++i)
        if (!Mix_Playing(static_cast<int>(i))) free = static_cast<int>(i);
    if (free < 0) {
        // Every channel busy: add more, so each sound still gets one of its own.
        int before = static_cast<int>(channelOwner.size());
        int now = Mix_AllocateChannels(std::max(16, before * 2));
        if (now <= before) return 0;
        channelOwner.resize(static_cast<size_t>(now), 0);
        free = before;
    }
    Mix_Volume(free, MixerVolume(volume));
    if (Mix_PlayChannel(free, chunks[sound], loop ? -1 : 0) != free) return 0;
    ChannelId handle = nextChannel++;
    channelOwner[static_cast<size_t>(free)] = handle;
    return handle;
}

ChannelStatus GetChannelStatus(ChannelId channel) {
    int mixer = MixerChannelOf(channel);
    if (mixer < 0 || !Mix_Playing(mixer)) return ChannelStatus::Stopped;
    // Mix_Playing stays true while a channel is paused.
    return Mix_Paused(mixer) ? ChannelStatus::Paused : ChannelStatus::Playing;
}

void PauseChannel(ChannelId channel) {
    int mixer = MixerChannelOf(channel);
    if (mixer >= 0 && Mix_Playing(mixer)) Mix_Pause(mixer);
}

void ResumeChannel(ChannelId channel) {
    int mixer = MixerChannelOf(channel);
    if (mixer >= 0 && Mix_Playing(mixer)) Mix_Resume(mixer);
}

void SetChannelVolume(ChannelId channel, int volume) {
    int mixer = MixerChannelOf(channel);
    if (mixer >= 0) Mix_Volume(mixer, MixerVolume(volume));
}

void StopChannel(ChannelId channel) {
    int mixer = MixerChannelOf(channel);
    if (mixer < 0) return;
    Mix_HaltChannel(mixer);
    channelOwner[static_cast<size_t>(mixer)] = 0;
}

}  // namespace platform
