// Quality resizing on premultiplied pixels: a tent filter when shrinking, linear when
// enlarging, made in bands of rows on helper threads for a big picture.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform_internal.h"
#include "platform/testing.h"

namespace platform::internal {

namespace {

// Four channels of one pixel in the byte order of its 0xAARRGGBB word.
using Lanes = float __attribute__((vector_size(16)));

// For each output index along one axis: a window of `taps` neighbouring source indices
// from `start`, with their weights (zero where the filter does not reach). One window
// size for every output keeps the inner loops plain.
struct Filter {
    int taps = 1;
    std::vector<int> start;
    std::vector<float> weight;  // `taps` per output
};

Filter MakeFilter(int sourceSize, int targetSize, bool smooth) {
    std::vector<std::vector<std::pair<int, double>>> lists(static_cast<size_t>(targetSize));
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int out = 0; out < targetSize; ++out) {
        auto& list = lists[static_cast<size_t>(out)];
        if (!smooth) {
            list.push_back({std::min(sourceSize - 1, static_cast<int>((out + 0.5) * scale)), 1.0});
        } else if (scale > 1.0) {
            // Shrinking: a tent filter stretched to the scale. Plain area averaging lets fine
            // detail (one-pixel lines on a 512-px card) beat against the pixel grid.
            double centre = (out + 0.5) * scale;
            int from = std::max(0, static_cast<int>(std::floor(centre - scale)));
            int to = std::min(sourceSize, static_cast<int>(std::ceil(centre + scale)));
            double total = 0;
            for (int source = from; source < to; ++source) {
                double weight = 1.0 - std::abs((source + 0.5 - centre) / scale);
                if (weight <= 0) continue;
                list.push_back({source, weight});
                total += weight;
            }
            for (auto& tap : list)
                tap.second /= total;
        } else {
            // Enlarging (or same size): linear between the two nearest source pixels.
            double centre = (out + 0.5) * scale - 0.5;
            int left = static_cast<int>(std::floor(centre));
            double t = centre - left;
            list.push_back({std::clamp(left, 0, sourceSize - 1), 1.0 - t});
            list.push_back({std::clamp(left + 1, 0, sourceSize - 1), t});
        }
    }
    Filter filter;
    for (const auto& list : lists) {
        auto [low, high] = std::minmax_element(list.begin(), list.end(),
                                               [](auto& a, auto& b) { return a.first < b.first; });
        filter.taps = std::max(filter.taps, high->first - low->first + 1);
    }
    filter.start.resize(static_cast<size_t>(targetSize));
    filter.weight.assign(static_cast<size_t>(targetSize) * filter.taps, 0.0f);
    for (int out = 0; out < targetSize; ++out) {
        const auto& list = lists[static_cast<size_t>(out)];
        int start = sourceSize;
        for (auto& tap : list)
            start = std::min(start, tap.first);
        // Windows near the far edge move back so they stay inside the source.
        start = std::min(start, sourceSize - filter.taps);
        filter.start[static_cast<size_t>(out)] = start;
        float* weights = &filter.weight[static_cast<size_t>(out) * filter.taps];
        for (auto& tap : list)
            weights[tap.first - start] += static_cast<float>(tap.second);
    }
    return filter;
}

#if defined(__SSE2__)
// x86 is little-endian: the lanes are blue, green, red, alpha.
inline __m128 ColourLanes() {
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}

// Colour times alpha, and alpha times 255: all four on one 0..65025 scale, exact.
inline Lanes Premultiply(uint32_t pixel) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(pixel));
    const __m128 value = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    const __m128 alpha = _mm_shuffle_ps(value, value, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 factor = _mm_or_ps(_mm_and_ps(alpha, ColourLanes()), _mm_set_ps(255.0f, 0, 0, 0));
    return _mm_mul_ps(value, factor);
}

// Back to straight alpha, rounded; a pixel that ends fully transparent is stored as 0.
inline uint32_t Unpremultiply(Lanes sum) {
    const __m128 alpha = _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(3, 3, 3, 3));
    if (_mm_cvtss_f32(alpha) < 127.5f) return 0;  // alpha rounds to 0
    // Colour lanes times 255 / alpha, the alpha lane divided by 255.
    const __m128 colourScale = _mm_div_ps(_mm_set1_ps(255.0f), alpha);
    const __m128 scale =
        _mm_or_ps(_mm_and_ps(colourScale, ColourLanes()), _mm_set_ps(1.0f / 255.0f, 0, 0, 0));
    const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(sum, scale), _mm_set1_ps(0.5f)));
    // The packs saturate, which clamps each channel to 0..255.
    const __m128i words = _mm_packs_epi32(whole, whole);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#else
using LaneBytes = uint8_t __attribute__((vector_size(4)));
using LaneInts = int32_t __attribute__((vector_size(16)));
constexpr int kAlphaLane = std::endian::native == std::endian::little ? 3 : 0;

inline Lanes Premultiply(uint32_t pixel) {
    LaneBytes bytes;
    std::memcpy(&bytes, &pixel, sizeof bytes);
    Lanes value = __builtin_convertvector(bytes, Lanes);
    Lanes factor = Lanes{} + value[kAlphaLane];
    factor[kAlphaLane] = 255.0f;
    return value * factor;
}

inline uint32_t Unpremultiply(Lanes sum) {
    const float alpha = sum[kAlphaLane];
    if (alpha < 127.5f) return 0;
    Lanes scaled = sum * (255.0f / alpha) + 0.5f;
    scaled[kAlphaLane] = alpha * (1.0f / 255.0f) + 0.5f;
    LaneInts whole = __builtin_convertvector(scaled, LaneInts);
    whole = whole < 0 ? 0 : whole;
    whole = whole > 255 ? 255 : whole;
    LaneBytes bytes = __builtin_convertvector(whole, LaneBytes);
    uint32_t pixel;
    std::memcpy(&pixel, &bytes, sizeof pixel);
    return pixel;
}
#endif

void PremultiplyRow(const uint32_t* in, int count, Lanes* out) {
    for (int x = 0; x < count; ++x)
        out[x] = Premultiply(in[x]);
}

void UnpremultiplyRow(const Lanes* in, int count, uint32_t* out) {
    for (int x = 0; x < count; ++x)
        out[x] = Unpremultiply(in[x]);
}

// The window size known when compiling, for the common small windows: the tap loop
// unrolls.
template <int kTaps>
void FilterRowFixed(const Lanes* in, const Filter& filter, Lanes* out, int count) {
    for (int x = 0; x < count; ++x) {
        const Lanes* from = in + filter.start[static_cast<size_t>(x)];
        const float* weight = &filter.weight[static_cast<size_t>(x) * kTaps];
        Lanes sum = from[0] * weight[0];
        for (int t = 1; t < kTaps; ++t)
            sum += from[t] * weight[t];
        out[x] = sum;
    }
}

void FilterRow(const Lanes* in, const Filter& filter, Lanes* out, int count) {
    switch (filter.taps) {
        case 1:
            return FilterRowFixed<1>(in, filter, out, count);
        case 2:
            return FilterRowFixed<2>(in, filter, out, count);
        case 3:
            return FilterRowFixed<3>(in, filter, out, count);
        case 4:
            return FilterRowFixed<4>(in, filter, out, count);
        case 5:
            return FilterRowFixed<5>(in, filter, out, count);
        case 6:
            return FilterRowFixed<6>(in, filter, out, count);
        default:
            break;
    }
    const int taps = filter.taps;
    for (int x = 0; x < count; ++x) {
        const Lanes* from = in + filter.start[static_cast<size_t>(x)];
        const float* weight = &filter.weight[static_cast<size_t>(x) * taps];
        Lanes sum = from[0] * weight[0];
        for (int t = 1; t < taps; ++t)
            sum += from[t] * weight[t];
        out[x] = sum;
    }
}

}  // namespace

namespace {

// Output rows [first, end) of a resize. Separable: each source row is premultiplied and
// filtered across when an output row first needs it, into a ring of `down.taps` rows; the
// windows only move down, so a row is made once and a 4K picture never exists as a whole in
// floating point. Each output row depends on its own source rows only.
void ResampleRows(const Picture& source, const Filter& across, const Filter& down, int first,
                  int end, const PixelRows& result) {
    const int width = result.width;
    std::vector<Lanes> premultiplied(static_cast<size_t>(source.width));
    std::vector<Lanes> ring(static_cast<size_t>(down.taps) * width);
    std::vector<Lanes> sum(static_cast<size_t>(width));
    auto ringRow = [&](int y) { return &ring[static_cast<size_t>(y % down.taps) * width]; };
    int nextRow = 0;  // first source row not yet filtered across
    for (int y = first; y < end; ++y) {
        const int start = down.start[static_cast<size_t>(y)];
        for (int row = std::max(nextRow, start); row < start + down.taps; ++row) {
            PremultiplyRow(source.Row(row), source.width, premultiplied.data());
            FilterRow(premultiplied.data(), across, ringRow(row), width);
        }
        nextRow = std::max(nextRow, start + down.taps);
        const float* weight = &down.weight[static_cast<size_t>(y) * down.taps];
        const Lanes* firstRow = ringRow(start);
        for (int x = 0; x < width; ++x)
            sum[x] = firstRow[x] * weight[0];
        for (int t = 1; t < down.taps; ++t) {
            if (weight[t] == 0.0f) continue;
            const Lanes* row = ringRow(start + t);
            for (int x = 0; x < width; ++x)
                sum[x] += row[x] * weight[t];
        }
        UnpremultiplyRow(sum.data(), width, result.Row(y));
    }
}

// Below this many output pixels a helper thread costs more than it saves.
constexpr int64_t kBandedPixels = 256 * 1024;
std::atomic<int> askedBands{0};  // for tests: 0 chooses by the size and the processors

}  // namespace

Picture Resample(const Picture& source, int width, int height, bool smooth) {
    Picture result;
    if (source.Empty() || width <= 0 || height <= 0) return result;
    result.width = width;
    result.height = height;
    if (width == source.width && height == source.height) {
        result.pixels = source.pixels;
        return result;
    }
    result.pixels.resize(static_cast<size_t>(width) * height);
    ResampleInto(source, PixelRows{result.pixels.data(), width, height, static_cast<size_t>(width)},
                 smooth);
    return result;
}

void ResampleInto(const Picture& source, const PixelRows& result, bool smooth) {
    const int width = result.width, height = result.height;
    if (source.Empty() || width <= 0 || height <= 0) return;
    if (width == source.width && height == source.height) {
        for (int y = 0; y < height; ++y)
            std::memcpy(result.Row(y), source.Row(y), static_cast<size_t>(width) * 4);
        return;
    }
    const Filter across = MakeFilter(source.width, width, smooth);
    const Filter down = MakeFilter(source.height, height, smooth);
    int bands = askedBands;
    if (bands == 0) {
        static const int cores = static_cast<int>(std::thread::hardware_concurrency());
        bands = int64_t{width} * height >= kBandedPixels ? std::clamp(cores, 1, 4) : 1;
    }
    bands = std::clamp(bands, 1, height);
    // A big picture is made in bands of rows at once, all but the first on helper threads:
    // the same pixels, in a fraction of the time (a new language resizes every panel).
    std::vector<std::future<void>> helpers;
    auto rowOf = [&](int band) { return static_cast<int>(int64_t{height} * band / bands); };
    for (int band = 1; band < bands; ++band) {
        try {
            helpers.push_back(std::async(std::launch::async, ResampleRows, std::cref(source),
                                         std::cref(across), std::cref(down), rowOf(band),
                                         rowOf(band + 1), std::cref(result)));
        } catch (const std::system_error&) {
            // No thread to be had: this band is made here.
            ResampleRows(source, across, down, rowOf(band), rowOf(band + 1), result);
        }
    }
    ResampleRows(source, across, down, 0, rowOf(1), result);
    for (std::future<void>& helper : helpers)
        helper.get();
}

struct Resizer::Filters {
    Filter across, down;
};

Resizer::Resizer(int sourceWidth, int sourceHeight, int width, int height, bool smooth)
    : filters(std::make_unique<Filters>(Filters{MakeFilter(sourceWidth, width, smooth),
                                                MakeFilter(sourceHeight, height, smooth)})) {}
Resizer::~Resizer() = default;
Resizer::Resizer(Resizer&&) noexcept = default;
Resizer& Resizer::operator=(Resizer&&) noexcept = default;

void Resizer::Rows(const Picture& source, int first, int end, const PixelRows& result) const {
    ResampleRows(source, filters->across, filters->down, first, end, result);
}

}  // namespace platform::internal

namespace platform::testing {
void SetResampleBands(int bands) {
    internal::askedBands = bands;
}
}  // namespace platform::testing
