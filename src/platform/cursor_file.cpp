// Windows cursor files: an icon directory (type 2) whose entries carry the hot spot, each
// pointing at a PNG or at a BMP without file header (colour rows, then a 1-bit mask).
#include <algorithm>
#include <cstring>

#include "platform/cursor_file.h"

namespace platform::internal {

namespace {

class Bytes {
  public:
    Bytes(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    // Written as `length <= size_ - offset` after checking `offset <= size_`, so the sum is never
    // formed and cannot overflow: with size 100, Has(90, 20) fails because 20 > 10.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    // The readers check no bounds; every caller must first have passed Has for the bytes it reads.
    uint8_t U8(size_t at) const { return data_[at]; }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] | data_[at + 1] << 8); }
    uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
    const uint8_t* At(size_t at) const { return data_ + at; }

  private:
    const uint8_t* data_;
    size_t size_;
};

// Decodes the BMP whose header starts `start` bytes into the file and runs for `length` bytes.
// `out` is written only by the final move, so on any failure it keeps what it held.
bool DecodeBmpPayload(const Bytes& file, size_t start, size_t length, Picture& out) {
    Bytes bmp(file.At(start), length);
    if (!bmp.Has(0, 40)) return false;
    uint32_t headerSize = bmp.U32(0);
    int32_t width = static_cast<int32_t>(bmp.U32(4));
    // This height field covers the colour rows and the mask rows together, so the picture is half
    // of it: a 32×32 cursor stores 64.
    int32_t doubleHeight = static_cast<int32_t>(bmp.U32(8));
    int bits = bmp.U16(14);
    uint32_t compression = bmp.U32(16);
    uint32_t coloursUsed = bmp.U32(32);
    int height = doubleHeight / 2;
    if (headerSize < 40 || width <= 0 || width > kMaxCursorSide || height <= 0 ||
        height > kMaxCursorSide)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    // Only uncompressed pixels are accepted, or compression 3 at 32 bits; that case is still read
    // as blue, green, red, alpha bytes.
    if (compression != 0 && !(compression == 3 && bits == 32)) return false;

    uint64_t paletteCount = 0;
    // A stored colour count of 0 means the full palette for the depth: 16 entries at 4 bits, 256
    // at 8 bits.
    if (bits <= 8) paletteCount = coloursUsed ? coloursUsed : (1u << bits);
    if (paletteCount > 256) return false;
    uint64_t paletteAt = headerSize;
    if (compression == 3 && headerSize == 40) paletteAt += 12;  // the three colour masks
    uint64_t colourAt = paletteAt + paletteCount * 4;
    // Each row is padded to whole 32-bit words: 20 pixels at 24 bits take 480 bits, rounded up to
    // 512 bits, which is 64 bytes a row.
    uint64_t colourStride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    uint64_t maskAt = colourAt + colourStride * height;
    // The mask has 1 bit per pixel with the same padding: 20 pixels take 4 bytes a row, and 33
    // pixels take 8.
    uint64_t maskStride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
    if (!bmp.Has(paletteAt, paletteCount * 4) || !bmp.Has(colourAt, colourStride * height))
        return false;
    bool hasMask = bmp.Has(maskAt, maskStride * height);
    // A missing or truncated mask is tolerated only at 32 bits, where alpha can stand in for it;
    // the check below still fails if no pixel has any alpha.
    if (!hasMask && bits != 32) return false;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0u);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const uint8_t* row = bmp.At(colourAt + colourStride * (height - 1 - y));
        uint32_t* out = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t colour = 0;
            if (bits <= 8) {
                int perByte = 8 / bits;
                // Pixels are packed from the high bits down: at 4 bits, x = 3 gives perByte 2 and
                // shift 8 - 4*(1+1) = 0, which is the low nibble of byte 1.
                int shift = 8 - bits * (x % perByte + 1);
                uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                // An index past the palette leaves the pixel at 0, which is transparent black.
                if (index < paletteCount) {
                    const uint8_t* entry = bmp.At(paletteAt + index * 4);
                    // Palette entries and pixels are stored blue, green, red; they are repacked as
                    // 0xAARRGGBB, with alpha set opaque where the file has none.
                    colour = 0xFF000000u | entry[2] << 16 | entry[1] << 8 | entry[0];
                }
            } else if (bits == 24) {
                const uint8_t* p = row + x * 3;
                colour = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
            } else {
                const uint8_t* p = row + x * 4;
                colour = static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
                // A 32-bit image whose alpha bytes are all 0 is taken as an old-style image, so it
                // falls back to the mask.
                anyAlpha = anyAlpha || p[3] != 0;
            }
            out[x] = colour;
        }
    }
    // Old-style cursors take their transparency from the mask; 32-bit ones from alpha.
    if (!anyAlpha) {
        if (!hasMask) return false;
        for (int y = 0; y < height; ++y) {
            const uint8_t* mask = bmp.At(maskAt + maskStride * (height - 1 - y));
            uint32_t* out = picture.Row(y);
            for (int x = 0; x < width; ++x) {
                // Mask bits run most significant first within each byte, and a set bit means
                // transparent.
                bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                uint32_t colour = out[x] | 0xFF000000u;
                if (!transparent)
                    out[x] = colour;
                else if ((colour & 0x00FFFFFFu) != 0)
                    out[x] = 0xFF000000u;  // an inverting pixel: black shows on most things
                else
                    out[x] = 0;
            }
        }
    }
    out = std::move(picture);
    return true;
}

}  // namespace

// Accepts type 1 (icon) files too; their hot spot is always 0,0.
bool DecodeCursorFile(const void* data, size_t size, CursorImage& out) {
    if (!data) return false;
    Bytes file(data, size);
    if (!file.Has(0, 6) || file.U16(0) != 0 || (file.U16(2) != 2 && file.U16(2) != 1)) return false;
    bool isCursor = file.U16(2) == 2;
    int count = file.U16(4);
    // The 16-byte directory entries follow the 6-byte header: a count of 3 needs bytes 6 to 54.
    if (count == 0 || !file.Has(6, static_cast<uint64_t>(count) * 16)) return false;

    int best = -1, bestArea = -1;
    for (int i = 0; i < count; ++i) {
        size_t entry = 6 + static_cast<size_t>(i) * 16;
        // A stored 0 stands for 256, so a 0×0 entry ranks as 256×256 when choosing. These sizes
        // only rank the entries; the decoded image sets the real size.
        int width = file.U8(entry) ? file.U8(entry) : 256;
        int height = file.U8(entry + 1) ? file.U8(entry + 1) : 256;
        // Bytes 8–11 of an entry give the data length and bytes 12–15 its offset. An entry
        // pointing outside the file is skipped, so every entry compared below lies in the file.
        if (!file.Has(file.U32(entry + 12), file.U32(entry + 8))) continue;
        // The strict comparison keeps the earlier entry on a tie. Only this one entry is decoded:
        // if it fails, the whole file fails.
        if (width * height > bestArea) {
            best = i;
            bestArea = width * height;
        }
    }
    if (best < 0) return false;
    size_t entry = 6 + static_cast<size_t>(best) * 16;
    size_t length = file.U32(entry + 8);
    size_t offset = file.U32(entry + 12);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Picture picture;
    // Data that begins with the 8-byte signature in kPng goes to the PNG decoder; anything else,
    // including data shorter than 8 bytes, is read as a BMP.
    bool decoded = length >= 8 && std::memcmp(file.At(offset), kPng, 8) == 0
                       ? DecodePng(file.At(offset), length, picture, kMaxCursorSide)
                       : DecodeBmpPayload(file, offset, length, picture);
    if (!decoded || picture.width > kMaxCursorSide || picture.height > kMaxCursorSide) return false;
    // The hot spot is clamped to the last pixel, so a 32-wide picture with a stored x of 40 gets
    // 31.
    out.hotX = isCursor ? std::min<int>(file.U16(entry + 4), picture.width - 1) : 0;
    out.hotY = isCursor ? std::min<int>(file.U16(entry + 6), picture.height - 1) : 0;
    out.picture = std::move(picture);
    return true;
}

// Changes pixels only for the driver named "x11", and leaves them alone for a null name. Each
// colour channel is multiplied by alpha with rounding: 200 at alpha 128 gives (200*128+127)/255 =
// 100.
void MakeCursorPixelsFor(const char* videoDriver, Picture& picture) {
    if (!videoDriver || std::strcmp(videoDriver, "x11") != 0) return;
    for (int y = 0; y < picture.height; ++y) {
        uint32_t* row = picture.Row(y);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t alpha = row[x] >> 24;
            uint32_t out = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8)
                out |= ((row[x] >> shift & 0xFFu) * alpha + 127) / 255 << shift;
            row[x] = out;
        }
    }
}

}  // namespace platform::internal
