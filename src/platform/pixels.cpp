// Pixel work done on the CPU: PNG decoding, quality resizing on premultiplied pixels and
// straight-alpha "over" blending onto transparent pictures.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/platform_internal.h"

namespace platform::internal {

namespace {

// Largest picture accepted from a file: keeps a forged header from asking for gigabytes.
constexpr int64_t kMaxPixels = int64_t{16384} * 16384;

// For each output index along one axis, the source indices and weights that make it.
struct Taps {
    std::vector<int> first;  // per output: offset into index/weight
    std::vector<int> count;  // per output: number of taps
    std::vector<int> index;
    std::vector<float> weight;
};

Taps MakeTaps(int sourceSize, int targetSize, bool smooth) {
    Taps taps;
    taps.first.resize(targetSize);
    taps.count.resize(targetSize);
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int out = 0; out < targetSize; ++out) {
        taps.first[out] = static_cast<int>(taps.index.size());
        if (!smooth) {
            int source = std::min(sourceSize - 1, static_cast<int>((out + 0.5) * scale));
            taps.index.push_back(source);
            taps.weight.push_back(1.0f);
        } else if (scale > 1.0) {
            // Shrinking: a tent filter stretched to the scale. Plain area averaging lets fine
            // detail (one-pixel lines on a 512-px card) beat against the pixel grid.
            double centre = (out + 0.5) * scale;
            int from = std::max(0, static_cast<int>(std::floor(centre - scale)));
            int to = std::min(sourceSize, static_cast<int>(std::ceil(centre + scale)));
            double total = 0;
            size_t start = taps.index.size();
            for (int source = from; source < to; ++source) {
                double weight = 1.0 - std::abs((source + 0.5 - centre) / scale);
                if (weight <= 0) continue;
                taps.index.push_back(source);
                taps.weight.push_back(static_cast<float>(weight));
                total += weight;
            }
            for (size_t i = start; i < taps.weight.size(); ++i)
                taps.weight[i] = static_cast<float>(taps.weight[i] / total);
        } else {
            // Enlarging (or same size): linear between the two nearest source pixels.
            double centre = (out + 0.5) * scale - 0.5;
            int left = static_cast<int>(std::floor(centre));
            float t = static_cast<float>(centre - left);
            int a = std::clamp(left, 0, sourceSize - 1);
            int b = std::clamp(left + 1, 0, sourceSize - 1);
            taps.index.push_back(a);
            taps.weight.push_back(1.0f - t);
            taps.index.push_back(b);
            taps.weight.push_back(t);
        }
        taps.count[out] = static_cast<int>(taps.index.size()) - taps.first[out];
    }
    return taps;
}

}  // namespace

bool DecodePng(const void* data, size_t size, Picture& out) {
    out = Picture{};
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (image.width == 0 || image.height == 0 || int64_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out = std::move(picture);
    return true;
}

Picture Resample(const Picture& source, int width, int height, bool smooth) {
    Picture result;
    if (source.Empty() || width <= 0 || height <= 0) return result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<size_t>(width) * height);
    if (width == source.width && height == source.height) {
        result.pixels = source.pixels;
        return result;
    }
    const int sw = source.width, sh = source.height;
    Taps across = MakeTaps(sw, width, smooth);
    Taps down = MakeTaps(sh, height, smooth);

    // Source rows are premultiplied and filtered across only when an output row first
    // needs them, and dropped once no later row does: a 4K picture never exists as a
    // whole in floating point.
    std::vector<std::vector<float>> acrossRows(static_cast<size_t>(sh));
    std::vector<float> premultiplied(static_cast<size_t>(sw) * 4);
    auto filteredRow = [&](int y) -> const std::vector<float>& {
        std::vector<float>& row = acrossRows[static_cast<size_t>(y)];
        if (!row.empty()) return row;
        const uint32_t* in = source.Row(y);
        for (int x = 0; x < sw; ++x) {
            uint32_t p = in[x];
            float a = static_cast<float>(p >> 24), k = a * (1.0f / 255.0f);
            float* out = &premultiplied[static_cast<size_t>(x) * 4];
            out[0] = static_cast<float>((p >> 16) & 0xFF) * k;
            out[1] = static_cast<float>((p >> 8) & 0xFF) * k;
            out[2] = static_cast<float>(p & 0xFF) * k;
            out[3] = a;
        }
        row.assign(static_cast<size_t>(width) * 4, 0.0f);
        for (int x = 0; x < width; ++x) {
            float sum0 = 0, sum1 = 0, sum2 = 0, sum3 = 0;
            const int first = across.first[x], count = across.count[x];
            for (int t = 0; t < count; ++t) {
                const float* p = &premultiplied[static_cast<size_t>(across.index[first + t]) * 4];
                float w = across.weight[first + t];
                sum0 += p[0] * w;
                sum1 += p[1] * w;
                sum2 += p[2] * w;
                sum3 += p[3] * w;
            }
            float* out = &row[static_cast<size_t>(x) * 4];
            out[0] = sum0;
            out[1] = sum1;
            out[2] = sum2;
            out[3] = sum3;
        }
        return row;
    };

    std::vector<float> sum(static_cast<size_t>(width) * 4);
    int dropped = 0;  // rows below this index are no longer needed
    for (int y = 0; y < height; ++y) {
        const int first = down.first[y], count = down.count[y];
        int lowest = sh;
        for (int t = 0; t < count; ++t)
            lowest = std::min(lowest, down.index[first + t]);
        for (; dropped < lowest; ++dropped)
            std::vector<float>().swap(acrossRows[dropped]);
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int t = 0; t < count; ++t) {
            const std::vector<float>& row = filteredRow(down.index[first + t]);
            const float w = down.weight[first + t];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += row[i] * w;
        }
        uint32_t* out = result.Row(y);
        for (int x = 0; x < width; ++x) {
            const float* p = &sum[static_cast<size_t>(x) * 4];
            int a = std::clamp(static_cast<int>(p[3] + 0.5f), 0, 255);
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            float k = 255.0f / p[3];
            auto channel = [&](float v) {
                return static_cast<uint32_t>(std::clamp(static_cast<int>(v * k + 0.5f), 0, 255));
            };
            out[x] = static_cast<uint32_t>(a) << 24 | channel(p[0]) << 16 | channel(p[1]) << 8 |
                     channel(p[2]);
        }
    }
    return result;
}

void BlendOver(Picture& target, const Picture& source, int x, int y, int opacity) {
    opacity = std::clamp(opacity, 0, 255);
    if (opacity == 0 || source.Empty() || target.Empty()) return;
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(target.width, x + source.width);
    const int bottom = std::min(target.height, y + source.height);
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

SDL_Surface* SurfaceView(Picture& picture) {
    return SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height,
                                              32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace platform::internal
