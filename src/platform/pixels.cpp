// Pixel work done on the CPU: PNG decoding, quality resizing on premultiplied pixels and
// straight-alpha "over" blending onto transparent pictures.
#include <png.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <csetjmp>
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

constexpr uint64_t kMaxDeflateRatio = 1032;

// ---- PNG decoding ----

// The file as libpng reads it; reading past its end is an error, so a cut file is refused
// instead of being finished with made-up rows.
struct PngSource {
    const png_byte* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "cut short");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng allocates a text chunk at its declared length (up to 2 GiB) before reading it, so
// every chunk is first checked to end inside the file.
bool ChunksFitFile(const png_byte* data, size_t size) {
    size_t offset = 8;
    while (size - offset >= 8) {
        const uint64_t length = png_get_uint_32(data + offset);
        if (length > size - offset - 8) return false;  // its CRC may still be cut short
        if (std::memcmp(data + offset + 4, "IEND", 4) == 0) return true;
        offset += 8 + std::min<uint64_t>(length + 4, size - offset - 8);
    }
    return true;
}

// A broken file only needs to be refused; libpng's messages would go to stderr.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Owns libpng's two structures for the length of one decode.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// The two steps that call into libpng jump back here on any error. They hold only plain
// data, so the jump passes over no destructor.
bool ReadPngHeader(png_structp png, png_infop info, size_t fileSize, int maxSide,
                   png_uint_32& width, png_uint_32& height, int& passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    // libpng refuses larger sides itself, before reading anything further.
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const auto side = static_cast<png_uint_32>(maxSide);
    if (width == 0 || height == 0 || width > side || height > side) return false;
    // Deflate packs at most 1032 bytes into one: a header asking for more pixels than the
    // file could hold is forged, and is refused before the picture is allocated.
    const uint64_t bits = uint64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info);
    if (uint64_t{width} * height * bits / 8 > uint64_t{fileSize} * kMaxDeflateRatio) return false;
    // Every kind of PNG becomes 8-bit pixels with alpha, in the byte order of 0xAARRGGBB
    // words. Colours stay as stored: the pictures are sRGB and shown as they are.
    png_set_expand(png);  // palette and low-bit grey to 8 bits, a tRNS key to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where the file has no alpha
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are read straight into the picture: they must be exactly its width.
    return png_get_rowbytes(png, info) == size_t{width} * 4;
}

// Interlaced files come in passes that each fill in more pixels of every row.
bool ReadPngRows(png_structp png, uint32_t* pixels, png_uint_32 width, png_uint_32 height,
                 int passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t{y} * width), nullptr);
    return true;
}

// ---- Resizing ----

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

bool DecodePng(const void* data, size_t size, Picture& out, int maxSide) {
    out = Picture{};
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    if (!ChunksFitFile(static_cast<const png_byte*>(data), size)) return false;
    PngReader reader;
    if (!reader.info) return false;
    PngSource source{static_cast<const png_byte*>(data), size, 0};
    png_set_read_fn(reader.png, &source, ReadFromMemory);
    // Each chunk's CRC already guards the compressed pixels; zlib's second checksum over
    // the inflated bytes is skipped (an eighth of the work of decoding).
    png_set_option(reader.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_uint_32 width = 0, height = 0;
    int passes = 1;
    if (!ReadPngHeader(reader.png, reader.info, size, maxSide, width, height, passes)) return false;
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width) * height);
    if (!ReadPngRows(reader.png, picture.pixels.data(), width, height, passes)) return false;
    out = std::move(picture);
    return true;
}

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
// The largest picture ResampledRuns resizes whole before making its runs (4 MB).
constexpr int64_t kWholeResizeAtMost = 1024 * 1024;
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

void BlendOver(Picture& target, const Picture& source, int x, int y, int opacity) {
    opacity = std::clamp(opacity, 0, 255);
    if (opacity == 0 || source.Empty() || target.Empty()) return;
    const int left = std::max(0, x), top = std::max(0, y);
    // In 64 bits: a position far off the picture must not overflow.
    const int right = static_cast<int>(std::min<int64_t>(target.width, int64_t{x} + source.width));
    const int bottom =
        static_cast<int>(std::min<int64_t>(target.height, int64_t{y} + source.height));
    for (int ty = top; ty < bottom; ++ty) {
        const uint32_t* from = source.Row(ty - y) + (left - x);
        uint32_t* to = target.Row(ty) + left;
        for (int tx = left; tx < right; ++tx, ++from, ++to) {
            uint32_t s = *from;
            uint32_t sa = (s >> 24) * static_cast<uint32_t>(opacity);
            sa = (sa + 127) / 255;
            if (sa == 0) continue;
            if (sa == 255) {
                *to = s | 0xFF000000u;
                continue;
            }
            uint32_t d = *to;
            uint32_t da = d >> 24;
            // "Over" in straight alpha: weights sa*255 for the source, da*(255-sa) for what
            // shows through, so a transparent target takes the source colour unchanged.
            uint32_t keep = da * (255 - sa);
            uint32_t total = sa * 255 + keep;
            auto mix = [&](int shift) {
                uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                return ((sc * sa * 255 + dc * keep + total / 2) / total) << shift;
            };
            uint32_t outA = (total + 127) / 255;
            *to = outA << 24 | mix(16) | mix(8) | mix(0);
        }
    }
}

bool IsOpaque(const Picture& picture) {
    for (uint32_t p : picture.pixels)
        if ((p >> 24) != 0xFF) return false;
    return true;
}

#if defined(__SSE2__)
namespace {

// floor(x / 255) for every x up to 255 * 255, in each 16-bit lane.
__m128i DivideBy255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

}  // namespace
#endif

void BlendAtIntensity(const uint32_t* source, uint32_t* target, int count, int intensity) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set1_epi16(static_cast<short>(intensity));
    const __m128i full = _mm_set1_epi16(255);
    // Colour lanes only: the top byte is left 0, which nothing reads.
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    for (; i + 2 <= count; i += 2) {
        __m128i s, d;
        std::memcpy(&s, source + i, 8);
        std::memcpy(&d, target + i, 8);
        s = _mm_unpacklo_epi8(s, zero);  // two pixels, B G R A in 16-bit lanes
        d = _mm_unpacklo_epi8(d, zero);
        // Each pixel's alpha in all four of its lanes, times the intensity.
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        a = DivideBy255(_mm_mullo_epi16(a, m));  // below 255: the intensity is
        const __m128i c = DivideBy255(_mm_mullo_epi16(s, a));
        const __m128i under = DivideBy255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d));
        const __m128i out = _mm_and_si128(_mm_add_epi16(c, under), colours);
        const __m128i packed = _mm_packus_epi16(out, out);
        std::memcpy(target + i, &packed, 8);
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = source[i], d = target[i];
        const uint32_t a = (s >> 24) * static_cast<uint32_t>(intensity) / 255;
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t c = ((s >> shift) & 0xFF) * a / 255;
            out |= (c + (255 - a) * ((d >> shift) & 0xFF) / 255) << shift;
        }
        target[i] = out;
    }
}

#if defined(__SSE2__)
namespace {

// Two pixels in 16-bit lanes (B G R A each) blended as the renderer does: the source times
// its alpha (its own alpha lane times 255), plus the target times 255 - alpha, each product
// shifted down 8 bits.
__m128i BlendTwoLikeRenderer(__m128i s, __m128i d) {
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i over = _mm_or_si128(_mm_and_si128(a, colours), alphaLanes);
    const __m128i under = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, over), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, under), 8));
}

__m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

}  // namespace
#endif

void BlendLikeRenderer(const uint32_t* source, uint32_t* target, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i alpha = _mm_and_si128(s, alphas);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i solid = _mm_cmpeq_epi32(alpha, alphas);
        // Four transparent pixels leave the target; four opaque ones replace it.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        __m128i* to = reinterpret_cast<__m128i*>(target + i);
        if (_mm_movemask_epi8(solid) == 0xFFFF) {
            _mm_storeu_si128(to, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(to);
        const __m128i low =
            BlendTwoLikeRenderer(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high =
            BlendTwoLikeRenderer(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        const __m128i blended = _mm_packus_epi16(low, high);
        _mm_storeu_si128(to, Select(clear, d, Select(solid, s, blended)));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = source[i], d = target[i];
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        if (a == 0xFF) {
            target[i] = s;
            continue;
        }
        uint32_t out = 0;
        for (int shift = 0; shift <= 24; shift += 8) {
            const uint32_t over = shift == 24 ? 255 : a;
            out |= ((((s >> shift) & 0xFF) * over >> 8) + (((d >> shift) & 0xFF) * (255 - a) >> 8))
                   << shift;
        }
        target[i] = out;
    }
}

void BlendSameLikeRenderer(uint32_t source, uint32_t* target, int count) {
    const uint32_t a = source >> 24;
    if (a == 0 || count <= 0) return;
    if (a == 0xFF) {
        std::fill(target, target + count, source);
        return;
    }
    // The source's share of every pixel is the same: only the target's is worked out.
    uint32_t share = 0;
    for (int shift = 0; shift <= 24; shift += 8)
        share |= (((source >> shift) & 0xFF) * (shift == 24 ? 255 : a) >> 8) << shift;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i shares = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(share)), zero);
    const __m128i under = _mm_set1_epi16(static_cast<short>(255 - a));
    for (; i + 4 <= count; i += 4) {
        __m128i* to = reinterpret_cast<__m128i*>(target + i);
        const __m128i d = _mm_loadu_si128(to);
        const __m128i low = _mm_add_epi16(
            shares, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), under), 8));
        const __m128i high = _mm_add_epi16(
            shares, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), under), 8));
        _mm_storeu_si128(to, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t d = target[i];
        uint32_t out = share;
        for (int shift = 0; shift <= 24; shift += 8)
            out += (((d >> shift) & 0xFF) * (255 - a) >> 8) << shift;
        target[i] = out;
    }
}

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

SDL_Rect OpaqueCore(const Picture& picture) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0) return {};
    auto opaque = [](uint32_t pixel) { return (pixel >> 24) == 0xFF; };
    // The opaque run through the middle of the middle row, then every row above and below
    // that is opaque across the whole run.
    const uint32_t* middle = picture.Row(h / 2);
    int left = w / 2, right = w / 2;
    if (!opaque(middle[left])) return {};
    while (left > 0 && opaque(middle[left - 1]))
        --left;
    while (right + 1 < w && opaque(middle[right + 1]))
        ++right;
    auto rowOpaque = [&](int y) {
        const uint32_t* row = picture.Row(y);
        return std::all_of(row + left, row + right + 1, opaque);
    };
    int top = h / 2, bottom = h / 2;
    while (top > 0 && rowOpaque(top - 1))
        --top;
    while (bottom + 1 < h && rowOpaque(bottom + 1))
        ++bottom;
    const SDL_Rect core{left, top, right - left + 1, bottom - top + 1};
    if (int64_t{core.w} * core.h * 4 < int64_t{w} * h) return {};
    return core;
}

SDL_Surface* SurfaceView(Picture& picture) {
    return SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height,
                                              32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace platform::internal

namespace platform::testing {
void SetResampleBands(int bands) {
    internal::askedBands = bands;
}
}  // namespace platform::testing
