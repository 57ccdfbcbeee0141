// The game's own little synthesiser: a handful of soft instruments, a room reverb and the
// buffer helpers the music and the two effects are made from. Everything is float stereo
// at 44100 Hz and fully deterministic, so every build renders the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

constexpr int kSampleRate = 44100;

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(size_t frames) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
};

// A small xorshift generator: the same "random" humanising and noise on every build.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Uniform();  // 0 .. 1
    float Signed();   // -1 .. 1

  private:
    uint32_t state_;
};

double MidiToHz(double note);

// One note for an instrument: times in seconds, velocity 0..1, pan -1 (left) .. +1 (right).
struct Note {
    double start = 0;
    double length = 0;
    double pitch = 60;
    float velocity = 1;
    float pan = 0;
};

// A warm sustained pad: three slightly detuned voices, slow swell in and out.
void AddPad(StereoBuffer& out, const Note& note, Random& random);
// A music-box bell: soft FM tone whose brightness fades faster than its body.
void AddBell(StereoBuffer& out, const Note& note, float brightness);
// A plucked string: harmonics that die away faster the higher they are.
void AddPluck(StereoBuffer& out, const Note& note);
// A round bass: fundamental with a little second and third harmonic.
void AddBass(StereoBuffer& out, const Note& note);
// Percussion: a soft shaker (band-passed noise) and a gentle kick (falling sine).
void AddShaker(StereoBuffer& out, double start, float velocity, float pan, Random& random);
void AddKick(StereoBuffer& out, double start, float velocity);

// A Schroeder-Moorer room (eight damped combs and four all-passes per side).
class Reverb {
  public:
    Reverb(float roomSize, float damping, float width);
    void Process(float inLeft, float inRight, float& outLeft, float& outRight);

  private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
    float feedback_, damping_, wet1_, wet2_;
};

// Adds reverb to a one-shot sound (the tail must already have room in the buffer).
void AddReverb(StereoBuffer& buffer, float roomSize, float damping, float wet);
// Adds reverb to a loop as it sounds when repeated: the reverb runs over the loop twice and
// keeps the second pass, so the end's echoes are already ringing at the start.
void AddLoopedReverb(StereoBuffer& loop, float roomSize, float damping, float wet);
// Folds everything past loopFrames back onto the start, then cuts the buffer to the loop:
// notes ringing over the end carry on seamlessly into the next repeat.
void FoldIntoLoop(StereoBuffer& buffer, size_t loopFrames);

float PeakOf(const StereoBuffer& buffer);
void Scale(StereoBuffer& buffer, float gain);
// Cosine fade to silence over the last `seconds`, so a one-shot never ends in a click.
void FadeOut(StereoBuffer& buffer, double seconds);
// Removes any DC offset by a gentle high-pass (a one-shot; loops do not need it).
void RemoveRumble(StereoBuffer& buffer);

}  // namespace sound
