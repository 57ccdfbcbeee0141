// PNG decoding with libpng: the file is checked to fit before anything is allocated, and a
// damaged one is refused rather than finished with made-up rows.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/platform_internal.h"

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

}  // namespace platform::internal
