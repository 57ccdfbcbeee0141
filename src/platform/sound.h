// Sound: Ogg Vorbis files decoded whole into memory, each play on a channel of its own.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// Opens the sound output; without a usable device it falls back to a silent one
// (see SoundIsSilent), so a game on a machine without sound still runs.
bool InitSound();
bool SoundIsSilent();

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
