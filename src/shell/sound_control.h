// Music and effects: the music loops on a channel of its own; each effect plays once on
// a new channel, overlapping whatever else plays.
#pragma once

#include "platform/types.h"

void StartMusic();
void StopMusic();
void PauseMusic();
void ResumeMusic();
void SetMusicVolume();
void PlayEffect(platform::SoundId sound, int volume);
