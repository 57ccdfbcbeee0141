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
#include <utility>
#include <vector>

#include "platform/platform_internal.h"
#include "platform/system.h"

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
    SetEnvironmentValue("SDL_AUDIODRIVER", driver);
    const char* oldFile = std::getenv("SDL_DISKAUDIOFILE");
    std::string savedFile = oldFile ? oldFile : "";
    SetEnvironmentValue("SDL_DISKAUDIOFILE", NullDeviceName());
    bool ok = OpenMixer();
    SetEnvironmentValue("SDL_AUDIODRIVER", old ? saved.c_str() : nullptr);
    SetEnvironmentValue("SDL_DISKAUDIOFILE", oldFile ? savedFile.c_str() : nullptr);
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

DecodedSound::DecodedSound(DecodedSound&& other) noexcept {
    *this = std::move(other);
}

DecodedSound& DecodedSound::operator=(DecodedSound&& other) noexcept {
    if (this != &other) {
        SDL_free(samples_);
        samples_ = std::exchange(other.samples_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        channels_ = std::exchange(other.channels_, 0);
        rate_ = std::exchange(other.rate_, 0);
    }
    return *this;
}

DecodedSound::~DecodedSound() {
    SDL_free(samples_);
}

bool DecodeOgg(const void* data, size_t size, DecodedSound& out) {
    out = DecodedSound{};
    if (!data || size == 0) return false;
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
    DecodedSound sound;
    sound.channels_ = info->channels;
    sound.rate_ = static_cast<int>(info->rate);
    // Decoded straight into the buffer the mixer will play from, sized by the stream's
    // own length when it tells it, so the samples are written once. Reads stay whole
    // sample frames: vorbisfile gives nothing for a room smaller than one.
    const size_t frame = static_cast<size_t>(sound.channels_) * 2;
    const size_t step = (size_t{1} << 16) / frame * frame;
    size_t first = step;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0 && static_cast<uint64_t>(total) * frame <= kMaxDecodedBytes)
        first = static_cast<size_t>(total) * frame;
    int section = 0;
    bool ok = true;
    for (;;) {
        // Once the buffer is full, a little more is read aside: only a stream that goes
        // on past its announced length makes the buffer grow.
        char aside[4096];
        const bool full = sound.bytes_ == sound.capacity_;
        char* into = full ? aside : reinterpret_cast<char*>(sound.samples_ + sound.bytes_);
        const size_t room =
            full ? sizeof aside / frame * frame : std::min(sound.capacity_ - sound.bytes_, step);
        long got = ov_read(&file, into, static_cast<int>(room), 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: go on with what follows
        // A stream whose later sections change format cannot be one chunk.
        vorbis_info* now = ov_info(&file, -1);
        if (got < 0 || !now || now->channels != sound.channels_ || now->rate != info->rate ||
            sound.bytes_ + static_cast<size_t>(got) > kMaxDecodedBytes) {
            ok = false;
            break;
        }
        if (full) {
            const size_t grown = std::max(sound.capacity_ ? sound.capacity_ * 2 : first,
                                          sound.bytes_ + static_cast<size_t>(got));
            auto* more = static_cast<unsigned char*>(SDL_realloc(sound.samples_, grown));
            if (!more) {
                ok = false;
                break;
            }
            sound.samples_ = more;
            sound.capacity_ = grown;
            std::memcpy(sound.samples_ + sound.bytes_, aside, static_cast<size_t>(got));
        }
        sound.bytes_ += static_cast<size_t>(got);
    }
    ov_clear(&file);
    if (!ok || sound.bytes_ == 0) return false;
    out = std::move(sound);
    return true;
}

bool CreateSound(SoundId sound, DecodedSound&& decoded) {
    if (!opened || sound < 0 || sound >= kSoundSlots || decoded.bytes_ == 0) return false;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, static_cast<Uint8>(decoded.channels_),
                          decoded.rate_, mixFormat, static_cast<Uint8>(mixChannels),
                          mixFrequency) < 0)
        return false;
    Uint32 length = static_cast<Uint32>(decoded.bytes_);
    if (convert.needed) {
        // Converted in place, in a buffer large enough for every step of the conversion.
        const size_t room = decoded.bytes_ * static_cast<size_t>(convert.len_mult);
        if (room > decoded.capacity_) {
            auto* more = static_cast<unsigned char*>(SDL_realloc(decoded.samples_, room));
            if (!more) return false;
            decoded.samples_ = more;
            decoded.capacity_ = room;
        }
        convert.buf = decoded.samples_;
        convert.len = static_cast<int>(decoded.bytes_);
        if (SDL_ConvertAudio(&convert) != 0) return false;
        length = static_cast<Uint32>(convert.len_cvt);
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(decoded.samples_, length);
    if (!chunk) return false;
    // The chunk frees its samples (with SDL_free) from now on.
    chunk->allocated = 1;
    decoded.samples_ = nullptr;
    decoded = DecodedSound{};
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

bool CreateSoundFromOgg(SoundId sound, const void* data, size_t size) {
    if (!opened || sound < 0 || sound >= kSoundSlots) return false;
    DecodedSound decoded;
    return DecodeOgg(data, size, decoded) && CreateSound(sound, std::move(decoded));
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
