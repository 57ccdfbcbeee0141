// PNG writer over libpng. The file is written beside its final name and renamed at the end,
// so a failed render never leaves a half-written picture that looks up to date.
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <unordered_map>

namespace art {
namespace {

enum class Layout { Palette, Rgb, Rgba };

struct Plan {
    Layout layout = Layout::Rgba;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    std::unordered_map<uint32_t, png_byte> index;
};

uint32_t Key(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Plan ChooseLayout(const Rgba& image) {
    Plan plan;
    bool opaque = true;
    bool fewColours = true;
    const size_t count = size_t(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        if (p[3] != 255) opaque = false;
        if (fewColours && !plan.index.count(Key(p))) {
            if (plan.index.size() == 256) {
                fewColours = false;
                continue;
            }
            png_byte at = png_byte(plan.index.size());
            plan.index[Key(p)] = at;
            plan.palette.push_back(png_color{p[0], p[1], p[2]});
            plan.paletteAlpha.push_back(p[3]);
        }
    }
    if (fewColours) {
        plan.layout = Layout::Palette;
    } else {
        plan.layout = opaque ? Layout::Rgb : Layout::Rgba;
        plan.index.clear();
    }
    return plan;
}

bool Write(FILE* file, const Rgba& image, const Plan& plan) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Level 9 keeps the small pictures well inside their 200 KB buffers; on the screen-wide
    // ones it costs seconds for a few per cent, and they have megabytes to spare.
    const bool large = size_t(image.width) * image.height > 2000000;
    png_set_compression_level(png, large ? 6 : 9);
    // Without the Paeth and average filters the files are about as small, and they decode
    // much faster at start-up (the system's libpng undoes Paeth row by row in plain C).
    png_set_filter(png, 0,
                   plan.layout == Layout::Palette
                       ? PNG_FILTER_NONE
                       : PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    int colourType = plan.layout == Layout::Palette ? PNG_COLOR_TYPE_PALETTE
                     : plan.layout == Layout::Rgb   ? PNG_COLOR_TYPE_RGB
                                                    : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(png, info, image.width, image.height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (plan.layout == Layout::Palette) {
        png_set_PLTE(png, info, plan.palette.data(), int(plan.palette.size()));
        bool anyTranslucent = false;
        for (png_byte a : plan.paletteAlpha)
            anyTranslucent |= a != 255;
        if (anyTranslucent)
            png_set_tRNS(png, info, plan.paletteAlpha.data(), int(plan.paletteAlpha.size()),
                         nullptr);
    }
    png_write_info(png, info);
    const int channels = plan.layout == Layout::Palette ? 1 : plan.layout == Layout::Rgb ? 3 : 4;
    row.resize(size_t(image.width) * channels);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = &image.pixels[size_t(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x, src += 4) {
            if (plan.layout == Layout::Palette) {
                row[x] = plan.index.at(Key(src));
            } else {
                for (int c = 0; c < channels; ++c)
                    row[size_t(x) * channels + c] = src[c];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const Rgba& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * image.height * 4) {
        error = path + ": empty or inconsistent image";
        return false;
    }
    const std::string partial = path + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = "cannot create " + partial;
        return false;
    }
    bool written = Write(file, image, ChooseLayout(image));
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace art
