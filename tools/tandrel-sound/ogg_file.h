// Ogg Vorbis files for the synthesiser: encoding with libvorbisenc and decoding back with
// libvorbisfile, so the tool can measure exactly what the game will play.
#pragma once

#include <cstdint>
#include <string>

#include "synth.h"

namespace sound {

// Writes the buffer as 44100 Hz stereo Ogg Vorbis at a VBR quality (-0.1 .. 1). The file
// appears only when complete: it is written beside the target and renamed over it.
bool WriteOgg(const StereoBuffer& buffer, float quality, uint32_t serial, const std::string& path,
              std::string& error);

struct DecodedOgg {
    StereoBuffer samples;
    int rate = 0;
    int channels = 0;
};
bool ReadOgg(const std::string& path, DecodedOgg& decoded, std::string& error);

}  // namespace sound
