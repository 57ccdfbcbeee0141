// The score of the game's music and its two effects. The music is a calm 16-bar loop in
// C major: a soft pad and bass under a plucked arpeggio, a music-box melody from bar 5 and
// a light shaker and kick from bar 9, so the loop builds a little before it starts again.
#include "pieces.h"

#include <array>
#include <cmath>

namespace sound {

namespace {

constexpr double kBeat = 60.0 / 80.0;  // 80 beats a minute
constexpr double kEighth = kBeat / 2;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

struct Chord {
    int bass;
    std::array<int, 4> pad;  // close voicing around G3..G4, moving by small steps
};

// Cmaj7 Am7 Fmaj7 G6 | Cmaj7 Em7 Fmaj7 Gsus4 | Am7 Em7 Fmaj7 C/E | Dm7 Em7 Fmaj7 G7sus4
constexpr std::array<Chord, kBars> kChords = {{
    {36, {55, 59, 64, 67}},
    {45, {55, 60, 64, 67}},
    {41, {53, 57, 60, 64}},
    {43, {55, 59, 62, 64}},
    {36, {55, 59, 64, 67}},
    {40, {55, 59, 62, 64}},
    {41, {53, 57, 60, 64}},
    {43, {55, 60, 62, 67}},
    {45, {55, 60, 64, 67}},
    {40, {55, 59, 62, 64}},
    {41, {53, 57, 60, 64}},
    {40, {55, 60, 64, 67}},
    {38, {53, 57, 60, 62}},
    {40, {55, 59, 62, 64}},
    {41, {53, 57, 60, 64}},
    {43, {55, 60, 62, 65}},
}};

struct MelodyNote {
    int bar;     // 1-based
    int eighth;  // 0..7 within the bar
    int pitch;
    int eighths;  // length
};

// Three four-bar phrases over bars 5 to 16; the last one comes to rest on D, so the loop's
// return to C at bar 1 feels like an answer.
constexpr MelodyNote kMelody[] = {
    {5, 0, 76, 3},  {5, 3, 74, 1},  {5, 4, 72, 4},                   // E D C
    {6, 0, 71, 2},  {6, 2, 74, 2},  {6, 4, 79, 4},                   // B D G
    {7, 0, 77, 3},  {7, 3, 76, 1},  {7, 4, 72, 2},  {7, 6, 69, 2},   // F E C A
    {8, 0, 74, 6},  {8, 6, 71, 2},                                   // D B
    {9, 0, 72, 2},  {9, 2, 76, 2},  {9, 4, 81, 4},                   // C E A
    {10, 0, 79, 3}, {10, 3, 76, 1}, {10, 4, 74, 4},                  // G E D
    {11, 0, 77, 2}, {11, 2, 81, 2}, {11, 4, 84, 3}, {11, 7, 81, 1},  // F A C A
    {12, 0, 79, 8},                                                  // G
    {13, 0, 77, 2}, {13, 2, 76, 2}, {13, 4, 74, 2}, {13, 6, 72, 2},  // F E D C
    {14, 0, 71, 2}, {14, 2, 74, 2}, {14, 4, 76, 4},                  // B D E
    {15, 0, 81, 3}, {15, 3, 79, 1}, {15, 4, 77, 2}, {15, 6, 76, 2},  // A G F E
    {16, 0, 74, 6},                                                  // D
};

// The arpeggio walks up the chord and back, one chord tone per eighth.
constexpr int kArpeggio[8] = {0, 1, 2, 3, 1, 2, 3, 2};

double BarStart(int bar) {
    return (bar - 1) * kBar;
}

}  // namespace

StereoBuffer RenderMusic() {
    const size_t loopFrames = static_cast<size_t>(kBars * kBar * kSampleRate);
    // Room for the last notes to ring out; FoldIntoLoop lays that tail over the start.
    StereoBuffer out(loopFrames + 6 * kSampleRate);
    Random random(20240611);
    // A few milliseconds of looseness keeps the plucks and bells from sounding mechanical.
    auto loose = [&random] { return 0.006 * random.Signed(); };
    auto touch = [&random](float velocity) {
        return velocity * (0.92f + 0.08f * random.Uniform());
    };

    for (int bar = 1; bar <= kBars; ++bar) {
        const Chord& chord = kChords[bar - 1];
        const double start = BarStart(bar);
        for (int pitch : chord.pad) {
            AddPad(out, {start, kBar, static_cast<double>(pitch), 0.9f, 0.0f}, random);
        }
        if (bar <= 4) {
            AddBass(out, {start, kBar - 0.1, static_cast<double>(chord.bass), 0.8f, 0.0f});
        } else {
            AddBass(out, {start, 2 * kBeat - 0.1, static_cast<double>(chord.bass), 0.85f, 0.0f});
            AddBass(out, {start + 2 * kBeat, 2 * kBeat - 0.1, static_cast<double>(chord.bass), 0.7f,
                          0.0f});
        }
        const float arpeggioLevel = bar <= 4 ? 0.62f : 0.45f;
        for (int e = 0; e < 8; ++e) {
            const float accent = e % 2 == 0 ? 1.0f : 0.8f;
            const double pitch = chord.pad[kArpeggio[e]] + 12;
            AddPluck(out, {start + e * kEighth + loose(), kEighth * 1.6, pitch,
                           touch(arpeggioLevel * accent), -0.35f});
        }
        if (bar >= 5) {
            for (int e = 1; e < 8; e += 2) {
                AddShaker(out, start + e * kEighth + loose(), touch(bar >= 9 ? 0.6f : 0.4f), 0.3f,
                          random);
            }
        }
        if (bar >= 9) {
            for (int e = 0; e < 8; e += 2) {
                AddShaker(out, start + e * kEighth + loose(), touch(0.28f), 0.3f, random);
            }
            AddKick(out, start, 0.75f);
            AddKick(out, start + 2 * kBeat, 0.5f);
        }
    }
    for (const MelodyNote& m : kMelody) {
        const double start = BarStart(m.bar) + m.eighth * kEighth + loose();
        AddBell(out,
                {start, m.eighths * kEighth, static_cast<double>(m.pitch), touch(0.85f), 0.25f},
                0.8f);
    }

    FoldIntoLoop(out, loopFrames);
    AddLoopedReverb(out, 0.82f, 0.35f, 0.3f);
    return out;
}

StereoBuffer RenderPairChime() {
    StereoBuffer out(static_cast<size_t>(0.85 * kSampleRate));
    // A quick sparkle up an E major chord, with a pluck underneath for body.
    AddPluck(out, {0.0, 0.25, 76, 0.7f, -0.2f});
    AddPluck(out, {0.0, 0.25, 83, 0.5f, 0.2f});
    constexpr int kSparkle[] = {83, 88, 92, 95};
    for (int i = 0; i < 4; ++i) {
        AddBell(out,
                {0.055 * i, 0.12, static_cast<double>(kSparkle[i]), 0.75f + 0.08f * i,
                 -0.3f + 0.2f * i},
                1.0f);
    }
    AddReverb(out, 0.5f, 0.3f, 0.22f);
    RemoveRumble(out);
    FadeOut(out, 0.3);
    return out;
}

StereoBuffer RenderJingle() {
    StereoBuffer out(static_cast<size_t>(2.1 * kSampleRate));
    Random random(777);
    // A run up C major in sixteenths, then a ringing chord with a sparkle on top.
    constexpr int kRun[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double t = 0.09 * i;
        AddPluck(out, {t, 0.12, static_cast<double>(kRun[i]), 0.8f, -0.25f + 0.15f * i});
        AddBell(out, {t, 0.12, static_cast<double>(kRun[i] + 12), 0.45f, 0.25f}, 0.7f);
        AddShaker(out, t, 0.5f, 0.35f, random);
    }
    const double hit = 0.4;
    AddKick(out, hit, 0.6f);
    AddBass(out, {hit, 1.1, 48, 0.9f, 0.0f});
    constexpr int kStrum[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) {
        AddPluck(out,
                 {hit + 0.014 * i, 1.0, static_cast<double>(kStrum[i]), 0.7f, -0.4f + 0.2f * i});
    }
    AddBell(out, {hit, 0.9, 88, 0.7f, -0.2f}, 0.9f);
    AddBell(out, {hit, 0.9, 91, 0.7f, 0.2f}, 0.9f);
    AddBell(out, {hit + 0.24, 0.5, 96, 0.5f, 0.4f}, 1.0f);
    AddBell(out, {hit + 0.36, 0.5, 91, 0.35f, -0.4f}, 1.0f);
    AddBell(out, {hit + 0.48, 0.7, 96, 0.4f, 0.1f}, 1.0f);
    AddShaker(out, hit, 0.7f, 0.35f, random);
    AddReverb(out, 0.6f, 0.3f, 0.22f);
    RemoveRumble(out);
    FadeOut(out, 0.55);
    return out;
}

}  // namespace sound
