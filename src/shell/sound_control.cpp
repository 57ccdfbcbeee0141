// Sound operations over the platform's channels.
#include "shell/sound_control.h"

#include "assets/sprite_numbers.h"
#include "platform/sound.h"
#include "settings/game_settings.h"
#include "shell/global_state.h"

void StartMusic() {
    // A restart never leaves the old loop playing underneath the new one.
    platform::StopChannel(Shell.MusicChannel);
    // The new looping channel replaces the stored one, so later pause, resume, volume and stop
    // calls act on it.
    Shell.MusicChannel = platform::PlaySound(kSoundMusic, true, Settings.MusicVolume);
}

void StopMusic() {
    platform::StopChannel(Shell.MusicChannel);
}

void PauseMusic() {
    // Only a playing channel is paused, so stopped or already paused music is left as it is.
    if (platform::GetChannelStatus(Shell.MusicChannel) == platform::ChannelStatus::Playing) {
        platform::PauseChannel(Shell.MusicChannel);
    }
}

void ResumeMusic() {
    // A stopped channel stays stopped; only paused music resumes.
    if (platform::GetChannelStatus(Shell.MusicChannel) == platform::ChannelStatus::Paused) {
        platform::ResumeChannel(Shell.MusicChannel);
    }
}

void SetMusicVolume() {
    // Takes effect on music already playing, after Settings.MusicVolume changes.
    platform::SetChannelVolume(Shell.MusicChannel, Settings.MusicVolume);
}

void PlayEffect(platform::SoundId sound, int volume) {
    // The channel is not kept, so an effect cannot be stopped or changed once started.
    platform::PlaySound(sound, false, volume);
}
