// Sound: Ogg Vorbis files decoded whole into memory, each play on a channel of its own.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// Opens the sound output; without a usable device it falls back to a silent one
// (see SoundIsSilent), so a game on a machine without sound still runs.
bool InitSound();
bool SoundIsSilent();

// Samples decoded ahead of the mixer: 16-bit, interleaved, at the file's own rate.
class DecodedSound {
  public:
    DecodedSound() = default;
    DecodedSound(DecodedSound&& other) noexcept;
    DecodedSound& operator=(DecodedSound&& other) noexcept;
    ~DecodedSound();
    size_t Bytes() const { return bytes_; }

  private:
    friend bool DecodeOgg(const void*, size_t, DecodedSound&);
    friend bool CreateSound(SoundId, DecodedSound&&);
    unsigned char* samples_ = nullptr;  // the mixer's allocator, so a chunk can own it
    size_t bytes_ = 0;
    size_t capacity_ = 0;
    int channels_ = 0;
    int rate_ = 0;
};

// Decodes a whole Ogg Vorbis file; needs no open mixer and is safe on any thread, so
// the longer sounds can be decoded while the game starts.
bool DecodeOgg(const void* data, size_t size, DecodedSound& out);
// Makes decoded samples a playable sound (converted to the mixer's format), taking them.
bool CreateSound(SoundId sound, DecodedSound&& decoded);
bool CreateSoundFromOgg(SoundId sound, const void* data, size_t size);
// Plays a sound once or looping at volume 0..100; returns its channel or 0.
ChannelId PlaySound(SoundId sound, bool loop, int volume);

enum class ChannelStatus { Stopped, Playing, Paused };
ChannelStatus GetChannelStatus(ChannelId channel);
void PauseChannel(ChannelId channel);
void ResumeChannel(ChannelId channel);
void SetChannelVolume(ChannelId channel, int volume);  // clamped to 0..100
void StopChannel(ChannelId channel);

}  // namespace platform
