// Small picture helpers for the platform tests: a PNG writer (stored through zlib) and a
// BMP reader, so tests can make exact pixels and read saved files back without SDL.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_pictures {

// 0xAARRGGBB pixels, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    // Pixels are stored row by row, so (x, y) is at y * width + x: in a 4-wide picture, (1, 2) is
    // index 9. The cast to size_t makes the product wide before it is used as an index.
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

inline Pixels Filled(int width, int height, uint32_t argb) {
    return Pixels{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)};
}

// Writes the value big-endian, most significant byte first, as PNG needs. For example, 320 becomes
// the bytes 00 00 01 40.
inline void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The length written first counts only the data. The CRC covers the four type letters and the data
// together, which is why they are joined into one body first.
inline void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                            static_cast<uInt>(body.size()))));
}

// An 8-bit RGBA PNG of the pixels.
inline std::string MakePng(const Pixels& pixels) {
    // Each scanline is a filter-type byte followed by 4 bytes per pixel, so one row takes 1 + 4 *
    // width bytes before compression.
    std::string raw;
    for (int y = 0; y < pixels.height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < pixels.width; ++x) {
            uint32_t p = pixels.At(x, y);
            // Reorders each 0xAARRGGBB value into the R, G, B, A byte order of an RGBA PNG.
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
            raw += static_cast<char>(p >> 24);
        }
    }
    // compressBound gives zlib's worst-case output size. compress overwrites packedSize with the
    // size it actually wrote, and the resize then trims the spare bytes.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, static_cast<uint32_t>(pixels.width));
    PutU32(header, static_cast<uint32_t>(pixels.height));
    // The five header bytes are bit depth 8, colour type 6 (RGBA), and zero for compression,
    // filter and interlace.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

// BMP fields are little-endian. U32 is built from two U16 reads, the low half first.
inline uint32_t U16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
inline uint32_t U32(const std::string& b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Reads an uncompressed 24- or 32-bit BMP (bottom-up rows, BGR(A)); false otherwise.
inline bool ReadBmp(const std::string& path, Pixels& out, int& bitsPerPixel) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes is the smallest 14-byte file header plus a 40-byte info header. The fields read
    // next sit at fixed offsets within those 54 bytes.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    uint32_t dataAt = U32(b, 10);
    int width = static_cast<int32_t>(U32(b, 18));
    int height = static_cast<int32_t>(U32(b, 22));
    bitsPerPixel = static_cast<int>(U16(b, 28));
    uint32_t compression = U32(b, 30);
    // A negative height marks rows stored top-down. The flag is taken before the height is made
    // positive.
    bool bottomUp = height > 0;
    if (height < 0) height = -height;
    if (width <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return false;
    // Only uncompressed data is accepted, or bitfields at 32 bits. Either way, the bytes are read
    // as B, G, R, A in that order.
    if (compression != 0 && !(compression == 3 && bitsPerPixel == 32)) return false;
    // Each row is padded up to a multiple of 4 bytes. For example, 5 pixels at 24 bits is 15
    // bytes, and (15 + 3) / 4 * 4 gives 16.
    size_t stride = (static_cast<size_t>(width) * bitsPerPixel / 8 + 3) / 4 * 4;
    // Checks that every row fits in the file before any pixel is read.
    if (b.size() < dataAt + stride * height) return false;
    out = Filled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // For bottom-up files, output row y comes from stored row height - 1 - y, so row 0 of the
        // result is the top of the picture.
        size_t row = dataAt + stride * (bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            size_t p = row + static_cast<size_t>(x) * bitsPerPixel / 8;
            uint32_t blue = static_cast<uint8_t>(b[p]), green = static_cast<uint8_t>(b[p + 1]);
            uint32_t red = static_cast<uint8_t>(b[p + 2]);
            // 24-bit pixels have no alpha byte, so they come back fully opaque.
            uint32_t alpha = bitsPerPixel == 32 ? static_cast<uint8_t>(b[p + 3]) : 255;
            out.argb[static_cast<size_t>(y) * width + x] =
                alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    return true;
}

// Returns the byte at the given shift as 0..255. The helpers below use 24, 16, 8 and 0 for A, R, G
// and B.
inline int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}
inline int Alpha(uint32_t argb) {
    return Channel(argb, 24);
}
inline int Red(uint32_t argb) {
    return Channel(argb, 16);
}
inline int Green(uint32_t argb) {
    return Channel(argb, 8);
}
inline int Blue(uint32_t argb) {
    return Channel(argb, 0);
}

}  // namespace test_pictures
