// Pictures kept as runs of their pixels: transparent stretches skipped, a stretch of equal
// pixels held once, blended row by row as the whole picture would be.

#include <algorithm>
#include <cstring>

#include "platform/platform_internal.h"

namespace platform::internal {

namespace {

bool Clear(uint32_t pixel) {
    return (pixel >> 24) == 0;
}

// Calls run(skip, start, count) for each run of a row of `width` pixels: `skip` transparent
// pixels, then `count` from `start`. A run ends at a gap of three transparent pixels or more
// (a shorter one costs less inside the run than a word of its own).
template <typename Run>
void ForEachRun(const uint32_t* row, int width, Run run) {
    constexpr int kGap = 3;
    int i = 0;
    while (i < width) {
        const int clearFrom = i;
        while (i < width && Clear(row[i]))
            ++i;
        if (i == width) return;
        const int start = i;
        int end = i;
        while (end < width) {
            if (!Clear(row[end])) {
                ++end;
                continue;
            }
            int gap = end;
            while (gap < width && gap - end < kGap && Clear(row[gap]))
                ++gap;
            if (gap == width || gap - end >= kGap) break;
            end = gap;
        }
        run(start - clearFrom, start, end - start);
        i = end;
    }
}

}  // namespace

namespace {

// Calls piece(start, count, repeated) for the pieces of a run of `count` pixels from
// `start`: a stretch of at least kRepeatAtLeast equal pixels is one repeated piece (the
// smooth veil over the board is mostly such stretches), the rest literal pieces.
constexpr int kRepeatAtLeast = 8;
template <typename Piece>
void ForEachPiece(const uint32_t* row, int start, int count, Piece piece) {
    const int end = start + count;
    int literal = start;
    int i = start;
    while (i < end) {
        int same = i + 1;
        while (same < end && row[same] == row[i])
            ++same;
        if (same - i >= kRepeatAtLeast) {
            if (literal < i) piece(literal, i - literal, false);
            piece(i, same - i, true);
            literal = same;
        }
        i = same;
    }
    if (literal < end) piece(literal, end - literal, false);
}

constexpr uint32_t kRepeated = 0x8000;  // in a run's word: one pixel follows, repeated

}  // namespace

namespace {

// Adds the runs of the picture's rows below those `runs` holds.
void AppendRuns(RunPicture& runs, const Picture& picture) {
    // Written in one pass into room for the most a row can take: every pixel held, and a
    // word for each run (at least a pixel and a gap of three) and each piece of a run (a
    // repeated one is eight pixels or more, between literal ones).
    const size_t first = runs.words.size();
    const size_t most =
        static_cast<size_t>(picture.height) * (static_cast<size_t>(picture.width) * 3 / 2 + 2);
    runs.words.resize(first + most);
    uint32_t* out = runs.words.data() + first;
    if (runs.rows.empty()) runs.rows.push_back(0);
    runs.rows.pop_back();  // the end of the rows so far becomes the first new row's start
    for (int y = 0; y < picture.height; ++y) {
        runs.rows.push_back(static_cast<uint32_t>(out - runs.words.data()));
        const uint32_t* row = picture.Row(y);
        ForEachRun(row, picture.width, [&](int skip, int start, int count) {
            ForEachPiece(row, start, count, [&](int from, int n, bool repeated) {
                *out++ = static_cast<uint32_t>(skip) << 16 | (repeated ? kRepeated : 0) |
                         static_cast<uint32_t>(n);
                skip = 0;
                const int stored = repeated ? 1 : n;
                std::memcpy(out, row + from, static_cast<size_t>(stored) * 4);
                out += stored;
            });
        });
    }
    runs.rows.push_back(static_cast<uint32_t>(out - runs.words.data()));
    runs.words.resize(static_cast<size_t>(out - runs.words.data()));
}

}  // namespace

RunPicture MakeRuns(const Picture& picture) {
    RunPicture runs;
    runs.width = picture.width;
    runs.height = picture.height;
    runs.rows.reserve(static_cast<size_t>(picture.height) + 1);
    AppendRuns(runs, picture);
    runs.words.shrink_to_fit();
    return runs;
}

namespace {

// The largest picture ResampledRuns resizes whole before making its runs (4 MB).
constexpr int64_t kWholeResizeAtMost = 1024 * 1024;

}  // namespace

RunPicture ResampledRuns(const Picture& source, int width, int height, bool smooth) {
    if (width == source.width && height == source.height) return MakeRuns(source);
    // A picture of a few MB (a button's strip) is resized whole, on all the processors; a
    // screen-size one in bands, never whole.
    if (int64_t{width} * height <= kWholeResizeAtMost) {
        const Picture resized = Resample(source, width, height, smooth);
        if (!resized.Empty()) return MakeRuns(resized);
    }
    RunPicture runs;
    runs.width = width;
    runs.height = height;
    if (source.Empty() || width <= 0 || height <= 0) return runs;
    runs.rows.reserve(static_cast<size_t>(height) + 1);
    const Resizer resizer(source.width, source.height, width, height, smooth);
    constexpr int kBandRows = 32;
    Picture band;
    band.width = width;
    band.pixels.resize(static_cast<size_t>(width) * std::min(kBandRows, height));
    for (int first = 0; first < height; first += kBandRows) {
        band.height = std::min(kBandRows, height - first);
        resizer.Rows(
            source, first, first + band.height,
            PixelRows{band.pixels.data(), width, band.height, static_cast<size_t>(width), first});
        AppendRuns(runs, band);
    }
    runs.words.shrink_to_fit();
    return runs;
}

Picture ExpandRuns(const RunPicture& runs) {
    Picture picture;
    picture.width = runs.width;
    picture.height = runs.height;
    picture.pixels.assign(static_cast<size_t>(runs.width) * runs.height, 0);
    for (int y = 0; y < runs.height; ++y) {
        const uint32_t* word = runs.words.data() + runs.rows[y];
        const uint32_t* end = runs.words.data() + runs.rows[y + 1];
        uint32_t* to = picture.Row(y);
        while (word < end) {
            const uint32_t skip = *word >> 16, count = *word & 0x7FFF;
            to += skip;
            if (*word & kRepeated) {
                std::fill(to, to + count, word[1]);
                word += 2;
            } else {
                std::memcpy(to, word + 1, count * 4);
                word += 1 + count;
            }
            to += count;
        }
    }
    return picture;
}

void BlendRunsRow(const RunPicture& runs, int y, int first, int count, uint32_t* target) {
    const uint32_t* word = runs.words.data() + runs.rows[y];
    const uint32_t* end = runs.words.data() + runs.rows[y + 1];
    const int last = first + count;
    int at = 0;
    while (word < end && at < last) {
        at += static_cast<int>(*word >> 16);
        const int n = static_cast<int>(*word & 0x7FFF);
        const bool repeated = (*word & kRepeated) != 0;
        const int from = std::max(at, first), to = std::min(at + n, last);
        if (from < to && repeated) {
            BlendSameLikeRenderer(word[1], target + (from - first), to - from);
        } else if (from < to) {
            BlendLikeRenderer(word + 1 + (from - at), target + (from - first), to - from);
        }
        at += n;
        word += 1 + (repeated ? 1 : n);
    }
}

}  // namespace platform::internal
