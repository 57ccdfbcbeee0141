// tandrel-sound: renders the game's music and sound effects with its own synthesiser and
// writes them as Ogg Vorbis, then decodes each file again and checks what the player will
// hear: length, peak level and, for the music, that its end runs into its start smoothly.
//
//   tandrel-sound render music|chime|jingle <out.ogg>
//   tandrel-sound check <file.ogg> [--loop]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ogg_file.h"
#include "pieces.h"

namespace {

using sound::StereoBuffer;

// The game mixes the effects over the music, so every file keeps a little headroom.
constexpr double kMaxPeakDb = -1.0;

struct Piece {
    const char* name;
    StereoBuffer (*render)();
    double targetPeakDb;  // before encoding; the codec adds a few tenths of a dB
    double minSeconds, maxSeconds;
    bool loop;
    uint32_t serial;
};

constexpr Piece kPieces[] = {
    {"music", sound::RenderMusic, -4.0, 30.0, 90.0, true, 0x7A6D0001},
    {"chime", sound::RenderPairChime, -2.0, 0.2, 0.999, false, 0x7A6D0002},
    {"jingle", sound::RenderJingle, -2.0, 1.5, 2.5, false, 0x7A6D0003},
};

double ToDb(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -200.0;
}

struct Figures {
    double seconds = 0;
    double peakDb = 0;
    double rmsDb = 0;
    // Loop seam: the step from the last sample to the first, against the steps inside.
    double seamStep = 0;
    double typicalStep = 0;
    double largestStep = 0;
    double tailRmsDb = 0, headRmsDb = 0;  // last and first 10 ms
};

double RmsOf(const StereoBuffer& b, size_t first, size_t count) {
    double sum = 0;
    for (size_t i = first; i < first + count; ++i) {
        sum += b.left[i] * b.left[i] + b.right[i] * b.right[i];
    }
    return count ? std::sqrt(sum / (2.0 * static_cast<double>(count))) : 0;
}

Figures Measure(const StereoBuffer& b) {
    Figures f;
    const size_t n = b.Frames();
    if (n < 2) return f;
    f.seconds = static_cast<double>(n) / sound::kSampleRate;
    f.peakDb = ToDb(sound::PeakOf(b));
    f.rmsDb = ToDb(RmsOf(b, 0, n));
    double stepSquares = 0;
    for (size_t i = 1; i < n; ++i) {
        const double dl = b.left[i] - b.left[i - 1], dr = b.right[i] - b.right[i - 1];
        stepSquares += dl * dl + dr * dr;
        f.largestStep = std::max({f.largestStep, std::fabs(dl), std::fabs(dr)});
    }
    f.typicalStep = std::sqrt(stepSquares / (2.0 * static_cast<double>(n - 1)));
    f.seamStep =
        std::max(std::fabs(b.left[0] - b.left[n - 1]), std::fabs(b.right[0] - b.right[n - 1]));
    const size_t window = std::min<size_t>(n / 2, sound::kSampleRate / 100);
    f.tailRmsDb = ToDb(RmsOf(b, n - window, window));
    f.headRmsDb = ToDb(RmsOf(b, 0, window));
    return f;
}

void Print(const char* path, const Figures& f, bool loop) {
    std::printf("%s: %.3f s, peak %.2f dBFS, RMS %.2f dBFS", path, f.seconds, f.peakDb, f.rmsDb);
    if (loop) {
        std::printf(
            ", seam step %.5f (typical %.5f, largest %.5f), last/first 10 ms RMS %.1f/%.1f dBFS",
            f.seamStep, f.typicalStep, f.largestStep, f.tailRmsDb, f.headRmsDb);
    }
    std::printf("\n");
}

// A seam is clean when the jump from the last sample to the first is no bigger than the
// music's ordinary sample-to-sample movement.
bool SeamIsClean(const Figures& f) {
    return f.seamStep <= 4.0 * f.typicalStep + 1e-4;
}

int Render(const Piece& piece, const std::string& path) {
    StereoBuffer buffer = piece.render();
    const double peak = sound::PeakOf(buffer);
    if (peak <= 0) {
        std::fprintf(stderr, "tandrel-sound: %s rendered silent\n", piece.name);
        return 1;
    }
    double gainDb = piece.targetPeakDb - ToDb(peak);
    // Vorbis can lift a peak slightly; if it crosses the limit, lower the level and redo.
    for (int attempt = 0; attempt < 4; ++attempt) {
        StereoBuffer scaled = buffer;
        sound::Scale(scaled, static_cast<float>(std::pow(10.0, gainDb / 20.0)));
        std::string error;
        if (!sound::WriteOgg(scaled, 0.4f, piece.serial, path, error)) {
            std::fprintf(stderr, "tandrel-sound: %s\n", error.c_str());
            return 1;
        }
        sound::DecodedOgg decoded;
        if (!sound::ReadOgg(path, decoded, error)) {
            std::fprintf(stderr, "tandrel-sound: %s\n", error.c_str());
            return 1;
        }
        const Figures f = Measure(decoded.samples);
        Print(path.c_str(), f, piece.loop);
        if (f.seconds < piece.minSeconds || f.seconds > piece.maxSeconds) {
            std::fprintf(stderr, "tandrel-sound: %s lasts %.3f s, outside %.1f..%.1f s\n",
                         piece.name, f.seconds, piece.minSeconds, piece.maxSeconds);
            return 1;
        }
        if (piece.loop && !SeamIsClean(f)) {
            std::fprintf(stderr, "tandrel-sound: the loop of %s clicks at its seam\n", piece.name);
            return 1;
        }
        if (f.peakDb < kMaxPeakDb - 0.1) return 0;
        gainDb -= f.peakDb - kMaxPeakDb + 0.3;
    }
    std::fprintf(stderr, "tandrel-sound: %s stays too loud\n", piece.name);
    return 1;
}

int Check(const std::string& path, bool loop) {
    sound::DecodedOgg decoded;
    std::string error;
    if (!sound::ReadOgg(path, decoded, error)) {
        std::fprintf(stderr, "tandrel-sound: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d Hz, %d channel(s)\n", path.c_str(), decoded.rate, decoded.channels);
    const Figures f = Measure(decoded.samples);
    Print(path.c_str(), f, loop);
    return f.peakDb < kMaxPeakDb && (!loop || SeamIsClean(f)) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tandrel-sound render music|chime|jingle <out.ogg>\n"
                 "       tandrel-sound check <file.ogg> [--loop]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "render") == 0) {
        for (const Piece& piece : kPieces) {
            if (std::strcmp(argv[2], piece.name) == 0) return Render(piece, argv[3]);
        }
        return Usage();
    }
    if (argc >= 3 && std::strcmp(argv[1], "check") == 0) {
        return Check(argv[2], argc >= 4 && std::strcmp(argv[3], "--loop") == 0);
    }
    return Usage();
}
