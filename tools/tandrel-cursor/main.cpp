// tandrel-cursor: makes the window cursor "Tandrel.pointer" from the game's pointer picture,
// so the pointer looks the same in a window as the one the game draws in full screen.
//
//   tandrel-cursor <pointer.png> <Tandrel.pointer> --hotspot X,Y [--sizes 48,32]
//
// The file is a Windows cursor (.cur): an icon directory of type 2 whose entries carry the
// hot spot, each image stored as a PNG. One image per size, largest first; a picture larger
// than a size is scaled down with an area-averaging box filter on premultiplied colour, so
// the transparent edge never darkens. The hot spot (in picture pixels) scales with it.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // 4 bytes a pixel, straight alpha
};

bool ReadPng(const std::string& path, Rgba& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read so that libpng converts any input PNG to 8-bit straight RGBA.
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Width x height x 4 bytes; row stride 0 below means rows are packed with no padding.
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Each target pixel averages the source area it covers, weighting partly covered pixels.
Rgba Shrink(const Rgba& source, int width, int height) {
    Rgba out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0}, area = 0;
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            for (int j = static_cast<int>(y0); j < std::min<double>(std::ceil(y1), source.height);
                 ++j) {
                const double wy = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
                for (int i = static_cast<int>(x0);
                     i < std::min<double>(std::ceil(x1), source.width); ++i) {
                    const double w = wy * (std::min<double>(i + 1, x1) - std::max<double>(i, x0));
                    const uint8_t* p =
                        &source.pixels[(static_cast<size_t>(j) * source.width + i) * 4];
                    // Colour is weighted by alpha (premultiplied), so a transparent pixel adds to
                    // the area but brings no colour.
                    const double alpha = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * p[c] * alpha;
                    sum[3] += w * p[3];
                    area += w;
                }
            }
            uint8_t* q = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
            const double alpha = area > 0 ? sum[3] / area : 0;
            for (int c = 0; c < 3; ++c) {
                // Mean premultiplied colour divided by the mean alpha. Example: half the area
                // opaque red 255, half transparent: red mean 127.5, alpha 127.5, straight red
                // 127.5 / 0.5 = 255, so the edge stays red instead of darkening; a fully
                // transparent result gets colour 0.
                const double straight = alpha > 0 ? sum[c] / area / (alpha / 255.0) : 0;
                q[c] = static_cast<uint8_t>(std::clamp(std::lround(straight), 0L, 255L));
            }
            q[3] = static_cast<uint8_t>(std::clamp(std::lround(alpha), 0L, 255L));
        }
    }
    return out;
}

bool EncodePng(const Rgba& picture, std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call only measures; the buffer is then sized and the second call writes, after
    // which `size` holds the exact length used.
    if (!png_image_write_get_memory_size(image, size, 0, picture.pixels.data(), 0, nullptr)) {
        return false;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0,
                                   nullptr)) {
        return false;
    }
    bytes.resize(size);
    return true;
}

// Little-endian, as the icon directory stores its numbers.
void Put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct CursorImage {
    int width, height, hotX, hotY;
    std::vector<uint8_t> png;
};

// Layout: a 6-byte header, one 16-byte entry per image, then the PNGs in the same order. With two
// images the first PNG starts at 6 + 32 = 38 and the second at 38 plus the first PNG's length.
std::vector<uint8_t> CursorFile(const std::vector<CursorImage>& images) {
    std::vector<uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 2);  // type: cursor
    Put16(out, static_cast<unsigned>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const CursorImage& image : images) {
        // `main` keeps every width and height at most 256, since size <= 256 and scale <= size /
        // longest side, so only 256 wraps to 0.
        out.push_back(static_cast<uint8_t>(image.width % 256));  // 0 stands for 256
        out.push_back(static_cast<uint8_t>(image.height % 256));
        out.push_back(0);  // no palette
        out.push_back(0);
        // In a cursor entry the two fields an icon uses for planes and bit count hold the hot
        // spot's x and y.
        Put16(out, static_cast<unsigned>(image.hotX));
        Put16(out, static_cast<unsigned>(image.hotY));
        Put32(out, static_cast<uint32_t>(image.png.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(image.png.size());
    }
    for (const CursorImage& image : images)
        out.insert(out.end(), image.png.begin(), image.png.end());
    return out;
}

// "12,7" passes; "12;7" fails the comma check and "12,7x" fails because text remains. Negative
// numbers parse; the callers range-check them.
bool ParsePair(const char* text, int& a, int& b) {
    char comma = 0;
    std::istringstream in(text);
    return static_cast<bool>(in >> a >> comma >> b) && comma == ',' && in.peek() == EOF;
}

// Written to "<path>.part" and renamed over the target, so the target is never left half written;
// fclose is checked too because buffered bytes are flushed there.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tandrel-cursor <pointer.png> <Tandrel.pointer> --hotspot X,Y "
                 "[--sizes 48,32]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Two paths plus one option and its value are the minimum.
    if (argc < 5) return Usage();
    // -1 stays if no --hotspot is given, and the inside-the-picture check below then fails.
    int hotX = -1, hotY = -1;
    std::vector<int> sizes = {48, 32};
    for (int i = 3; i + 1 < argc; i += 2) {
        int a = 0, b = 0;
        if (std::strcmp(argv[i], "--hotspot") == 0 && ParsePair(argv[i + 1], a, b)) {
            hotX = a;
            hotY = b;
        } else if (std::strcmp(argv[i], "--sizes") == 0 && ParsePair(argv[i + 1], a, b) && a > 0 &&
                   b > 0 && a <= 256 && b <= 256) {
            // Stored largest first whatever order is given: "32,48" becomes {48, 32}.
            sizes = {std::max(a, b), std::min(a, b)};
        } else {
            return Usage();
        }
    }
    Rgba picture;
    if (!ReadPng(argv[1], picture)) {
        std::fprintf(stderr, "tandrel-cursor: %s is not a readable PNG picture\n", argv[1]);
        return 1;
    }
    if (hotX < 0 || hotY < 0 || hotX >= picture.width || hotY >= picture.height) {
        std::fprintf(stderr, "tandrel-cursor: the hot spot must lie inside the %dx%d picture\n",
                     picture.width, picture.height);
        return 1;
    }
    std::vector<CursorImage> images;
    for (int size : sizes) {
        // Scale never exceeds 1, so a picture is never enlarged. Example: 64x64 with hot spot (10,
        // 5) gives 48x48 at scale 0.75 with hot spot (7, 3), and 32x32 at 0.5 with (5, 2).
        const double scale =
            std::min(1.0, static_cast<double>(size) / std::max(picture.width, picture.height));
        const int width = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
        // Two sizes can give the same image, for example a 24x24 picture with sizes 48,32 or with
        // equal sizes; it is stored once.
        if (!images.empty() && images.back().width == width && images.back().height == height) {
            continue;
        }
        const Rgba scaled = scale < 1.0 ? Shrink(picture, width, height) : picture;
        // The scaled hot spot is truncated toward zero and clamped to the last pixel so it stays
        // inside the image.
        CursorImage image{width,
                          height,
                          std::min(width - 1, static_cast<int>(hotX * scale)),
                          std::min(height - 1, static_cast<int>(hotY * scale)),
                          {}};
        if (!EncodePng(scaled, image.png)) {
            std::fprintf(stderr, "tandrel-cursor: cannot encode the %dx%d image\n", width, height);
            return 1;
        }
        images.push_back(std::move(image));
    }
    if (!WriteFileWhole(argv[2], CursorFile(images))) {
        std::fprintf(stderr, "tandrel-cursor: cannot write %s\n", argv[2]);
        return 1;
    }
    // The summary is printed only after the whole file was written.
    for (const CursorImage& image : images) {
        std::printf("%s: %dx%d, hot spot (%d, %d)\n", argv[2], image.width, image.height,
                    image.hotX, image.hotY);
    }
    return 0;
}
