// Blending on the CPU: straight-alpha "over" onto transparent pictures, and onto the
// window with the very arithmetic of the software renderer's own routines.

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform_internal.h"

namespace platform::internal {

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
