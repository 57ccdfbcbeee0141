// The three sounds of the game, rendered by the synthesiser: the menu and board music
// (a seamless loop), the pair-found chime and the end-of-game jingle.
#pragma once

#include "synth.h"

namespace sound {

// 16 bars at 80 beats a minute: exactly 48 seconds, ready to loop.
StereoBuffer RenderMusic();
// A short bright chime, under a second.
StereoBuffer RenderPairChime();
// A happy two-second jingle.
StereoBuffer RenderJingle();

}  // namespace sound
