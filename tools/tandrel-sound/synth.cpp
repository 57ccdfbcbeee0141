// The instruments and effects of the game's synthesiser (see synth.h). Every voice starts
// and ends at zero amplitude with a smooth envelope, so nothing clicks.
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds to the nearest frame, so 0.75 s gives 33075; zero or negative times map to frame 0.
size_t FrameAt(double seconds) {
    return seconds <= 0 ? 0 : static_cast<size_t>(std::llround(seconds * kSampleRate));
}

// Frames past the end are dropped, so every instrument can render its full ring even when the note
// runs off the end of the buffer.
void Mix(StereoBuffer& out, size_t frame, float value, float gainLeft, float gainRight) {
    if (frame >= out.Frames()) return;
    out.left[frame] += value * gainLeft;
    out.right[frame] += value * gainRight;
}

// Constant-power pan: the angle runs from 0 to π/2, so left² + right² is always 1. Pan 0 gives π/4
// and both gains about 0.7071; pan -1 gives left 1 and right 0.
void PanGains(float pan, float& left, float& right) {
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

// A smooth 0..1 rise over `length` seconds (half a cosine), used for attacks and releases.
double SmoothRise(double t, double length) {
    // Returning 0 for negative t lets callers pass t - length and get a release factor that stays
    // at 1 until the note's end.
    if (t <= 0) return 0;
    if (t >= length) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// One cycle of the pad's waveform: a few gentle harmonics, falling off fast, so the pad is
// round rather than buzzy.
constexpr size_t kTableSize = 4096;
// Built once, on the first call, from harmonics 1 to 9 at amplitude 1/n^2.1 and scaled to a peak
// of 1. The extra last entry repeats entry 0, so TableAt can read index + 1 without wrapping.
const std::array<float, kTableSize + 1>& PadTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        double peak = 0;
        for (size_t i = 0; i < kTableSize; ++i) {
            double v = 0;
            for (int n = 1; n <= 9; ++n) {
                v += std::sin(kTwoPi * n * static_cast<double>(i) / kTableSize) / std::pow(n, 2.1);
            }
            t[i] = static_cast<float>(v);
            peak = std::max(peak, std::fabs(v));
        }
        for (size_t i = 0; i < kTableSize; ++i)
            t[i] = static_cast<float>(t[i] / peak);
        t[kTableSize] = t[0];
        return t;
    }();
    return table;
}

// Linear interpolation between neighbouring entries, so phase 0.5 reads entry 2048. Phase must be
// below 1 so that index + 1 stays inside the table; AddPad's floor keeps it there.
float TableAt(const std::array<float, kTableSize + 1>& table, double phase) {
    const double pos = phase * kTableSize;
    const size_t index = static_cast<size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(index));
    return table[index] + (table[index + 1] - table[index]) * frac;
}

// Snaps near-zero values to zero so the recirculating reverb state does not linger in denormal
// floats as it dies away.
float Flush(float value) {
    return std::fabs(value) < 1e-25f ? 0.0f : value;
}

}  // namespace

// A 32-bit xorshift step (shifts 13, 17, 5). The top 24 bits over 2^24 give a value in [0, 1) in
// steps of 2^-24, each exactly representable as a float. A nonzero state never becomes zero, which
// the constructor's nonzero seed relies on.
float Random::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Random::Signed() {
    return Uniform() * 2.0f - 1.0f;
}

// Note 69 gives 440 Hz, and each 12 notes double the frequency, so 60 gives about 261.6 Hz.
// Fractional notes are allowed; AddPad uses them for its cent detune.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Draws two random values per voice, six per call, so adding or reordering calls changes every
// later random value in the piece.
void AddPad(StereoBuffer& out, const Note& note, Random& random) {
    constexpr double kAttack = 1.1;
    constexpr double kRelease = 1.9;
    constexpr double kDetuneCents[] = {-7.0, 0.0, 6.0};
    constexpr float kSpread[] = {-0.45f, 0.0f, 0.45f};
    const auto& table = PadTable();
    const size_t first = FrameAt(note.start);
    // Covers the note plus its release: a 3 s bar note lasts 4.9 s, or 216090 frames. The envelope
    // is a 1.1 s swell multiplied by a fall that begins at note.length.
    const size_t frames = FrameAt(note.length + kRelease);
    for (int v = 0; v < 3; ++v) {
        const double hz = MidiToHz(note.pitch + kDetuneCents[v] / 100.0);
        const double vibratoHz = 0.21 + 0.07 * v;
        float gainLeft, gainRight;
        PanGains(std::clamp(note.pan + kSpread[v], -1.0f, 1.0f), gainLeft, gainRight);
        // Each voice starts at a random phase, so the three detuned copies do not begin in step.
        double phase = random.Uniform();
        const double vibratoPhase = random.Uniform() * kTwoPi;
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double env =
                SmoothRise(t, kAttack) * (1.0 - SmoothRise(t - note.length, kRelease));
            // A slow wobble of ±0.12% in pitch, about 2 cents, at 0.21, 0.28 or 0.35 Hz depending
            // on the voice.
            const double drift = 1.0 + 0.0012 * std::sin(kTwoPi * vibratoHz * t + vibratoPhase);
            phase += hz * drift / kSampleRate;
            // Wrapping keeps phase in [0, 1), as TableAt requires.
            phase -= std::floor(phase);
            const float value =
                TableAt(table, phase) * static_cast<float>(env) * 0.055f * note.velocity;
            Mix(out, first + i, value, gainLeft, gainRight);
        }
    }
}

// FM with the modulator at the carrier's own frequency. The index falls from 1.72 to 0.22 times
// brightness with a 0.16 s time constant, so the overtones fade before the body. The body's decay
// is 1.25 s at 440 Hz and shorter higher up: at 880 Hz it is about 1.02 s.
void AddBell(StereoBuffer& out, const Note& note, float brightness) {
    const double hz = MidiToHz(note.pitch);
    const double decay = 1.25 * std::pow(440.0 / hz, 0.3);
    const double ring = note.length + 2.5;
    const size_t first = FrameAt(note.start);
    const size_t frames = FrameAt(ring);
    float gainLeft, gainRight;
    PanGains(note.pan, gainLeft, gainRight);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double index = brightness * (1.5 * std::exp(-t / 0.16) + 0.22);
        const double carrier = kTwoPi * hz * t;
        double value = std::sin(carrier + index * std::sin(carrier));
        // A fourth harmonic that fades within about 0.09 s adds a brief glint to the strike.
        value += 0.10 * brightness * std::exp(-t / 0.09) * std::sin(4.0 * carrier);
        // A 4 ms linear attack; the exponential then decays the body.
        double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
        // Past the written length the bell is damped further with a 0.45 s constant.
        if (t > note.length) env *= std::exp(-(t - note.length) / 0.45);
        // The final 0.25 s of the ring fades to exactly zero, so the voice ends silent.
        env *= 1.0 - SmoothRise(t - (ring - 0.25), 0.25);
        Mix(out, first + i, static_cast<float>(value * env) * 0.2f * note.velocity, gainLeft,
            gainRight);
    }
}

// Additive synthesis of up to eight harmonics at amplitude 1/n^1.5. Harmonic n decays in decay/(1
// + 0.7(n-1)), and decay is 0.9 s at 262 Hz.
void AddPluck(StereoBuffer& out, const Note& note) {
    const double hz = MidiToHz(note.pitch);
    const double decay = 0.9 * std::pow(262.0 / hz, 0.4);
    const double ring = note.length + 0.6;
    const size_t first = FrameAt(note.start);
    const size_t frames = FrameAt(ring);
    float gainLeft, gainRight;
    PanGains(note.pan, gainLeft, gainRight);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double value = 0;
        // The loop stops at the first harmonic at or above 15 kHz. At MIDI 95 (about 1976 Hz)
        // seven harmonics fit, since the eighth would be about 15.8 kHz.
        for (int n = 1; n <= 8 && n * hz < 15000.0; ++n) {
            const double tau = decay / (1.0 + 0.7 * (n - 1));
            value += std::exp(-t / tau) * std::sin(kTwoPi * n * hz * t) / std::pow(n, 1.5);
        }
        double env = SmoothRise(t, 0.003);
        // After the written length the string is damped within about 0.09 s, and the last 0.1 s of
        // the ring fades to zero.
        if (t > note.length) env *= std::exp(-(t - note.length) / 0.09);
        env *= 1.0 - SmoothRise(t - (ring - 0.1), 0.1);
        Mix(out, first + i, static_cast<float>(value * env) * 0.16f * note.velocity, gainLeft,
            gainRight);
    }
}

// The second and third harmonics fade within 0.5 s and 0.3 s, leaving a near-pure sine. The whole
// note also sags with a 4 s constant and releases over 0.3 s after note.length.
void AddBass(StereoBuffer& out, const Note& note) {
    const double hz = MidiToHz(note.pitch);
    constexpr double kRelease = 0.3;
    const size_t first = FrameAt(note.start);
    const size_t frames = FrameAt(note.length + kRelease);
    float gainLeft, gainRight;
    PanGains(note.pan, gainLeft, gainRight);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double w = kTwoPi * hz * t;
        const double value = std::sin(w) + 0.28 * std::exp(-t / 0.5) * std::sin(2 * w) +
                             0.1 * std::exp(-t / 0.3) * std::sin(3 * w);
        const double env = SmoothRise(t, 0.025) * std::exp(-t / 4.0) *
                           (1.0 - SmoothRise(t - note.length, kRelease));
        Mix(out, first + i, static_cast<float>(value * env) * 0.24f * note.velocity, gainLeft,
            gainRight);
    }
}

// A band-pass biquad with Q 0.9 and a 0 dB peak, whose b1 term is zero and so left out. Filter
// state starts at zero on each call, and every call draws 11025 random values, one per frame.
void AddShaker(StereoBuffer& out, double start, float velocity, float pan, Random& random) {
    // Band-pass biquad around 6.5 kHz: airy, never hissy.
    const double w0 = kTwoPi * 6500.0 / kSampleRate;
    const double alpha = std::sin(w0) / (2 * 0.9);
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const size_t first = FrameAt(start);
    const size_t frames = FrameAt(0.25);
    float gainLeft, gainRight;
    PanGains(pan, gainLeft, gainRight);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = random.Signed();
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        // The envelope rises over 6 ms, decays with a 45 ms constant and fades to zero between 0.2
        // s and 0.25 s.
        const double env =
            SmoothRise(t, 0.006) * std::exp(-t / 0.045) * (1.0 - SmoothRise(t - 0.2, 0.05));
        Mix(out, first + i, static_cast<float>(y * env) * 0.12f * velocity, gainLeft, gainRight);
    }
}

// Pitch slides from 116 Hz down to 46 Hz with a 30 ms constant. Phase is accumulated frame by
// frame, so the falling frequency never jumps in phase.
void AddKick(StereoBuffer& out, double start, float velocity) {
    const size_t first = FrameAt(start);
    const size_t frames = FrameAt(0.9);
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += (46.0 + 70.0 * std::exp(-t / 0.03)) / kSampleRate;
        const double env =
            SmoothRise(t, 0.003) * std::exp(-t / 0.2) * (1.0 - SmoothRise(t - 0.8, 0.1));
        Mix(out, first + i, static_cast<float>(std::sin(kTwoPi * phase) * env) * 0.3f * velocity,
            0.7071f, 0.7071f);
    }
}

// Feedback maps roomSize 0..1 onto 0.7..0.98: 0.82 gives about 0.93. Damping is scaled by 0.4, so
// 0.3 gives 0.12.
Reverb::Reverb(float roomSize, float damping, float width)
    : feedback_(roomSize * 0.28f + 0.7f), damping_(damping * 0.4f) {
    constexpr size_t kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr size_t kAllPassTuning[] = {556, 441, 341, 225};
    constexpr size_t kStereoSpread = 23;
    for (int side = 0; side < 2; ++side) {
        // The right side's delay lines are 23 samples longer, so the two sides decorrelate.
        const size_t spread = side == 0 ? 0 : kStereoSpread;
        for (size_t length : kCombTuning)
            combs_[side].push_back({std::vector<float>(length + spread)});
        for (size_t length : kAllPassTuning) {
            allPasses_[side].push_back({std::vector<float>(length + spread)});
        }
    }
    // Width 1 gives wet1 3 and wet2 0, with no crosstalk between sides; width 0 gives both 1.5, an
    // equal blend of the two sides.
    wet1_ = 3.0f * (width / 2.0f + 0.5f);
    wet2_ = 3.0f * ((1.0f - width) / 2.0f);
}

// A scaled mono sum of the input feeds both sides. Each side runs eight parallel combs, each with
// a one-pole low-pass in its feedback, then four all-passes in series. Only the wet signal comes
// out, and callers add it to the dry.
void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    const float input = (inLeft + inRight) * 0.015f;
    float sides[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        float sum = 0;
        for (Comb& comb : combs_[side]) {
            const float delayed = comb.line[comb.pos];
            comb.store = Flush(delayed * (1.0f - damping_) + comb.store * damping_);
            comb.line[comb.pos] = input + comb.store * feedback_;
            if (++comb.pos == comb.line.size()) comb.pos = 0;
            sum += delayed;
        }
        for (AllPass& pass : allPasses_[side]) {
            const float delayed = pass.line[pass.pos];
            // Stores the input plus half the delayed sample and outputs delayed minus input.
            pass.line[pass.pos] = Flush(sum + delayed * 0.5f);
            if (++pass.pos == pass.line.size()) pass.pos = 0;
            sum = delayed - sum;
        }
        sides[side] = sum;
    }
    outLeft = sides[0] * wet1_ + sides[1] * wet2_;
    outRight = sides[1] * wet1_ + sides[0] * wet2_;
}

// The reverb starts empty, so only echoes that fit inside the buffer are kept.
void AddReverb(StereoBuffer& buffer, float roomSize, float damping, float wet) {
    Reverb reverb(roomSize, damping, 1.0f);
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        float left, right;
        reverb.Process(buffer.left[i], buffer.right[i], left, right);
        buffer.left[i] += left * wet;
        buffer.right[i] += right * wet;
    }
}

void AddLoopedReverb(StereoBuffer& loop, float roomSize, float damping, float wet) {
    Reverb reverb(roomSize, damping, 1.0f);
    const size_t frames = loop.Frames();
    StereoBuffer tail(frames);
    // The first pass fills the delay lines with the loop's ending. The second pass overwrites
    // tail, so frame i also hears echoes of the previous repeat. The loop itself is read unchanged
    // in both passes, because the sum is added afterwards.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < frames; ++i) {
            reverb.Process(loop.left[i], loop.right[i], tail.left[i], tail.right[i]);
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        loop.left[i] += tail.left[i] * wet;
        loop.right[i] += tail.right[i] * wet;
    }
}

// Using i % loopFrames wraps a tail longer than the loop more than once. For the music, 264600
// tail frames land on frames 0 to 264599 of the 2116800-frame loop. loopFrames must be nonzero,
// and a shorter buffer is padded with zeros by resize.
void FoldIntoLoop(StereoBuffer& buffer, size_t loopFrames) {
    for (size_t i = loopFrames; i < buffer.Frames(); ++i) {
        buffer.left[i % loopFrames] += buffer.left[i];
        buffer.right[i % loopFrames] += buffer.right[i];
    }
    buffer.left.resize(loopFrames);
    buffer.right.resize(loopFrames);
}

// The largest absolute sample across both channels, or 0 for an empty buffer.
float PeakOf(const StereoBuffer& buffer) {
    float peak = 0;
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        peak = std::max({peak, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    }
    return peak;
}

void Scale(StereoBuffer& buffer, float gain) {
    for (float& v : buffer.left)
        v *= gain;
    for (float& v : buffer.right)
        v *= gain;
}

void FadeOut(StereoBuffer& buffer, double seconds) {
    // A fade longer than the buffer covers the whole buffer.
    const size_t frames = std::min(buffer.Frames(), FrameAt(seconds));
    const size_t begin = buffer.Frames() - frames;
    for (size_t i = 0; i < frames; ++i) {
        const float gain = static_cast<float>(
            1.0 - SmoothRise(static_cast<double>(i + 1) / static_cast<double>(frames), 1.0));
        buffer.left[begin + i] *= gain;
        buffer.right[begin + i] *= gain;
    }
}

void RemoveRumble(StereoBuffer& buffer) {
    // A one-pole DC blocker, y = x - previous x + r·previous y. Here r = exp(-2π·20/44100), about
    // 0.99716, for a corner near 20 Hz. Each channel is filtered separately, starting from zero
    // state.
    const float r = static_cast<float>(std::exp(-kTwoPi * 20.0 / kSampleRate));
    for (std::vector<float>* channel : {&buffer.left, &buffer.right}) {
        float previousIn = 0, previousOut = 0;
        for (float& v : *channel) {
            const float y = v - previousIn + r * previousOut;
            previousIn = v;
            previousOut = y;
            v = y;
        }
    }
}

}  // namespace sound
