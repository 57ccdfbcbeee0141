// Pictures: PNG decoding of every colour type and bit depth into straight-alpha pixels,
// refusal of cut or forged files, and the quality of resizing (exact colours kept, clean
// edges next to transparency, close to an exact tent filter at any factor).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_pictures.h"

namespace {

using namespace test_pictures;

// The parts of a PNG a test may want to vary.
struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = 6;
    bool interlaced = false;
    std::string palette;       // PLTE data, RGB triples
    std::string transparency;  // tRNS data
    // Packed scanlines without their filter byte, top to bottom (whole picture; for an
    // interlaced file, 8-bit or 16-bit samples only).
    std::vector<std::string> rows;
};

std::string Deflate(const std::string& raw) {
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    return packed;
}

int Channels(int colourType) {
    switch (colourType) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        default:
            return 4;
    }
}

std::string EncodePng(const PngSpec& spec) {
    std::string raw;
    if (!spec.interlaced) {
        for (const std::string& row : spec.rows)
            raw += '\0' + row;
    } else {
        // Adam7: seven reduced pictures, each row with its own filter byte.
        const int bytesPerPixel = Channels(spec.colourType) * spec.bitDepth / 8;
        const int startX[] = {0, 4, 0, 2, 0, 1, 0}, startY[] = {0, 0, 4, 0, 2, 0, 1};
        const int stepX[] = {8, 8, 4, 4, 2, 2, 1}, stepY[] = {8, 8, 8, 4, 4, 2, 2};
        for (int pass = 0; pass < 7; ++pass) {
            if (startX[pass] >= spec.width) continue;
            for (int y = startY[pass]; y < spec.height; y += stepY[pass]) {
                raw += '\0';
                for (int x = startX[pass]; x < spec.width; x += stepX[pass])
                    raw +=
                        spec.rows[y].substr(static_cast<size_t>(x) * bytesPerPixel, bytesPerPixel);
            }
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, static_cast<uint32_t>(spec.width));
    PutU32(header, static_cast<uint32_t>(spec.height));
    header += static_cast<char>(spec.bitDepth);
    header += static_cast<char>(spec.colourType);
    header += std::string("\0\0", 2);
    header += static_cast<char>(spec.interlaced ? 1 : 0);
    PutChunk(png, "IHDR", header);
    if (!spec.palette.empty()) PutChunk(png, "PLTE", spec.palette);
    if (!spec.transparency.empty()) PutChunk(png, "tRNS", spec.transparency);
    PutChunk(png, "IDAT", Deflate(raw));
    PutChunk(png, "IEND", "");
    return png;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

class Pictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::InitSprite()); }
    void TearDown() override {
        platform::FreeSprite(kSprite);
        platform::FreeSprite(kCanvas);
    }
    // The decoded pixels, or an empty picture when the data is refused.
    static Pixels Decode(const std::string& png) {
        if (platform::CreateSpriteFromPng(kSprite, png.data(), png.size()) != kSprite) return {};
        Pixels out = Filled(platform::SpriteWidth(kSprite), platform::SpriteHeight(kSprite), 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.argb[static_cast<size_t>(y) * out.width + x] =
                    platform::SpritePixel(kSprite, x, y);
        return out;
    }
    // The picture resized as an off-screen image. Drawn onto a fully transparent sprite,
    // its pixels arrive unchanged, so this reads the resized pixels exactly.
    static Pixels Resize(const Pixels& source, int width, int height) {
        std::string png = MakePng(source);
        platform::ImageId image = platform::DecodePngImage(png.data(), png.size());
        EXPECT_NE(image, 0);
        EXPECT_TRUE(platform::ResizeImage(image, width, height));
        EXPECT_EQ(platform::CreateSprite(kCanvas, width, height), kCanvas);
        EXPECT_TRUE(platform::StartDrawing(kCanvas));
        platform::DrawImage(image, 0, 0);
        platform::StopDrawing();
        platform::FreeImage(image);
        Pixels out = Filled(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.argb[static_cast<size_t>(y) * width + x] = platform::SpritePixel(kCanvas, x, y);
        return out;
    }
    static constexpr platform::SpriteId kSprite = 3;
    static constexpr platform::SpriteId kCanvas = 4;
};

struct DecodeCase {
    const char* name;
    PngSpec spec;
    std::vector<uint32_t> expected;  // 0xAARRGGBB, row by row
};

// Every kind of PNG arrives as 8-bit straight-alpha pixels, colours as stored in the file.
TEST_F(Pictures, EveryColourTypeAndDepthDecodesToStraightAlpha) {
    const DecodeCase cases[] = {
        {"rgba 8, colour under zero alpha kept",
         {2, 1, 8, 6, false, "", "", {Bytes({10, 20, 30, 40, 200, 100, 50, 0})}},
         {0x280A141Eu, 0x00C86432u}},
        {"rgb 8",
         {2, 1, 8, 2, false, "", "", {Bytes({1, 2, 3, 255, 128, 0})}},
         {0xFF010203u, 0xFFFF8000u}},
        {"grey 8", {2, 1, 8, 0, false, "", "", {Bytes({0, 77})}}, {0xFF000000u, 0xFF4D4D4Du}},
        {"grey and alpha 8",
         {2, 1, 8, 4, false, "", "", {Bytes({90, 255, 200, 16})}},
         {0xFF5A5A5Au, 0x10C8C8C8u}},
        {"grey 1",
         {8, 1, 1, 0, false, "", "", {Bytes({0xA5})}},
         {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u,
          0xFFFFFFFFu}},
        {"grey 2",
         {4, 1, 2, 0, false, "", "", {Bytes({0x1B})}},
         {0xFF000000u, 0xFF555555u, 0xFFAAAAAAu, 0xFFFFFFFFu}},
        {"grey 4", {2, 1, 4, 0, false, "", "", {Bytes({0x7F})}}, {0xFF777777u, 0xFFFFFFFFu}},
        {"grey 8 with a transparent key",
         {2, 1, 8, 0, false, "", Bytes({0, 50}), {Bytes({50, 51})}},
         {0x00323232u, 0xFF333333u}},
        {"rgb 8 with a transparent key",
         {2, 1, 8, 2, false, "", Bytes({0, 1, 0, 2, 0, 3}), {Bytes({1, 2, 3, 1, 2, 4})}},
         {0x00010203u, 0xFF010204u}},
        {"palette 8, alpha for the first entries only",
         {3,
          1,
          8,
          3,
          false,
          Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}),
          Bytes({0, 128}),
          {Bytes({0, 1, 2})}},
         {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu}},
        {"palette 4",
         {3, 1, 4, 3, false, Bytes({9, 8, 7, 6, 5, 4}), "", {Bytes({0x10, 0x10})}},
         {0xFF060504u, 0xFF090807u, 0xFF060504u}},
        {"palette 1",
         {2, 1, 1, 3, false, Bytes({9, 8, 7, 6, 5, 4}), "", {Bytes({0x40})}},
         {0xFF090807u, 0xFF060504u}},
        {"rgba 16 keeps the high bytes",
         {1, 1, 16, 6, false, "", "", {Bytes({0x12, 0x00, 0x34, 0x00, 0xFF, 0xFF, 0x80, 0x00})}},
         {0x801234FFu}},
        {"grey 16", {1, 1, 16, 0, false, "", "", {Bytes({0xC0, 0x00})}}, {0xFFC0C0C0u}},
    };
    for (const DecodeCase& c : cases) {
        Pixels decoded = Decode(EncodePng(c.spec));
        ASSERT_EQ(decoded.width, c.spec.width) << c.name;
        ASSERT_EQ(decoded.height, c.spec.height) << c.name;
        EXPECT_EQ(decoded.argb, c.expected) << c.name;
    }
}

// Pixels as a PNG of the given depth (8 or 16) and layout, built from 0xAARRGGBB values.
PngSpec RgbaSpec(const Pixels& pixels, int bitDepth, bool interlaced) {
    PngSpec spec{pixels.width, pixels.height, bitDepth, 6, interlaced, "", "", {}};
    for (int y = 0; y < pixels.height; ++y) {
        std::string row;
        for (int x = 0; x < pixels.width; ++x) {
            uint32_t p = pixels.At(x, y);
            for (int shift : {16, 8, 0, 24}) {
                row += static_cast<char>((p >> shift) & 0xFF);
                if (bitDepth == 16) row += static_cast<char>(0x5A);  // low byte, dropped
            }
        }
        spec.rows.push_back(row);
    }
    return spec;
}

Pixels Varied(int width, int height) {
    Pixels pixels = Filled(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.argb[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 24 |
                static_cast<uint32_t>(x * 19 & 0xFF) << 16 |
                static_cast<uint32_t>(y * 23 & 0xFF) << 8 | static_cast<uint32_t>((x * y) & 0xFF);
    return pixels;
}

TEST_F(Pictures, InterlacedAndSixteenBitFilesGiveTheSamePixels) {
    // Sizes that leave some of the seven interlace passes empty or partial.
    for (auto [width, height] : {std::pair{1, 1}, {3, 2}, {13, 9}, {64, 17}}) {
        Pixels pixels = Varied(width, height);
        EXPECT_EQ(Decode(EncodePng(RgbaSpec(pixels, 8, true))).argb, pixels.argb)
            << width << "x" << height;
        EXPECT_EQ(Decode(EncodePng(RgbaSpec(pixels, 16, false))).argb, pixels.argb)
            << width << "x" << height;
        EXPECT_EQ(Decode(EncodePng(RgbaSpec(pixels, 16, true))).argb, pixels.argb)
            << width << "x" << height;
    }
}

// Every cut of a file is refused, whichever chunk it falls in.
TEST_F(Pictures, EveryCutFileIsRefused) {
    for (bool interlaced : {false, true}) {
        const std::string png = EncodePng(RgbaSpec(Varied(9, 7), 8, interlaced));
        ASSERT_EQ(Decode(png).width, 9);
        for (size_t cut = 0; cut + 12 < png.size(); ++cut)
            EXPECT_EQ(Decode(png.substr(0, cut)).width, 0) << "cut at " << cut;
    }
}

std::string WithHeader(uint32_t width, uint32_t height, int bitDepth, int colourType) {
    PngSpec spec{1, 1, 8, 6, false, "", "", {std::string(4, '\x7F')}};
    std::string png = EncodePng(spec);
    std::string header;
    PutU32(header, width);
    PutU32(header, height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header += std::string("\0\0\0", 3);
    std::string forged = png.substr(0, 8);
    PutChunk(forged, "IHDR", header);
    return forged + png.substr(8 + 25);
}

TEST_F(Pictures, ForgedFilesAreRefused) {
    struct Forgery {
        const char* name;
        std::string png;
    };
    std::string good = EncodePng(RgbaSpec(Varied(9, 7), 8, false));
    std::string badCrc = good;
    badCrc[8 + 25 + 8 + 3] ^= 0x40;  // a byte of the compressed pixels
    std::string badStream = good;
    badStream[8 + 25 + 8] = '\x7F';  // not a zlib header
    const Forgery forgeries[] = {
        {"zero width", WithHeader(0, 1, 8, 6)},
        {"beyond the largest picture", WithHeader(20000, 20000, 8, 6)},
        // A gigabyte of pixels from a file of a hundred bytes: refused without asking for it.
        {"more pixels than the file can hold", WithHeader(16000, 16000, 8, 6)},
        {"one endless row", WithHeader(0x7FFFFFFF, 1, 8, 6)},
        {"bit depth 3", WithHeader(1, 1, 3, 6)},
        {"colour type 5", WithHeader(1, 1, 8, 5)},
        {"palette without PLTE", EncodePng({1, 1, 8, 3, false, "", "", {Bytes({0})}})},
        {"pixel data fails its checksum", badCrc},
        {"pixel data is no zlib stream", badStream},
        {"too little pixel data", EncodePng({4, 4, 8, 6, false, "", "", {std::string(16, 'x')}})},
        {"not a PNG at all", std::string(300, '\x89')},
    };
    for (const Forgery& f : forgeries)
        EXPECT_EQ(Decode(f.png).width, 0) << f.name;
    EXPECT_EQ(platform::CreateSpriteFromPng(kSprite, nullptr, 10), platform::kNoSprite);
    EXPECT_EQ(platform::DecodePngImage(good.data(), 0), 0);
}

// Real, well-formed 1-bit pictures: tiny files whose pixels would take far more memory
// than anything the game shows. Past 4096 pixels a side they are refused on their header.
TEST_F(Pictures, PicturesFarLargerThanAnyUseAreRefused) {
    struct Case {
        int width, height;
        bool decodes;
    };
    const Case cases[] = {{4096, 16, true},
                          {16, 4096, true},
                          {4097, 16, false},
                          {16, 4097, false},
                          {16384, 16384, false}};
    for (const Case& c : cases) {
        PngSpec spec{c.width, c.height, 1, 0, false, "", "", {}};
        spec.rows.assign(static_cast<size_t>(c.height), std::string((c.width + 7) / 8, '\0'));
        const std::string png = EncodePng(spec);
        EXPECT_EQ(Decode(png).width, c.decodes ? c.width : 0) << c.width << "x" << c.height;
        EXPECT_EQ(platform::DecodePngImage(png.data(), png.size()) != 0, c.decodes);
    }
}

// Each chunk's CRC made right again after bytes were changed, so a damaged file gets past
// the checksums into the header checks, the inflater and the row transforms.
std::string WithFreshChecksums(std::string png) {
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length =
            static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
            static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]);
        if (length > png.size() - at - 12) break;
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4));
        std::string bytes;
        PutU32(bytes, crc);
        png.replace(at + 8 + length, 4, bytes);
        at += 12 + length;
    }
    return png;
}

// Damaged files of every kind decode or are refused, and never crash or read outside
// their data (the sanitizer build checks the second).
TEST_F(Pictures, DamagedFilesNeverCrash) {
    const std::string originals[] = {
        EncodePng(RgbaSpec(Varied(9, 7), 8, false)),
        EncodePng(RgbaSpec(Varied(9, 7), 16, true)),
        EncodePng({3,
                   1,
                   8,
                   3,
                   false,
                   Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}),
                   Bytes({0, 128}),
                   {Bytes({0, 1, 2})}}),
        EncodePng({8, 1, 1, 0, false, "", "", {Bytes({0xA5})}}),
    };
    uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    for (const std::string& original : originals) {
        for (int round = 0; round < 500; ++round) {
            std::string png = original;
            // Mostly the header (sizes, depth, colour type, interlace), sometimes anywhere.
            for (int changes = 1 + static_cast<int>(next() % 3); changes > 0; --changes) {
                size_t at = next() % 4 ? 16 + next() % 13 : 8 + next() % (png.size() - 8);
                png[at] = static_cast<char>(next());
            }
            Pixels decoded = Decode(WithFreshChecksums(png));
            if (decoded.width > 0) {
                EXPECT_EQ(decoded.argb.size(), static_cast<size_t>(decoded.width) * decoded.height);
            }
        }
    }
}

// Indices past the end of a short palette must not read outside it.
TEST_F(Pictures, PaletteIndexBeyondThePaletteIsSafe) {
    Pixels decoded =
        Decode(EncodePng({2, 1, 8, 3, false, Bytes({1, 2, 3}), "", {Bytes({0, 200})}}));
    if (decoded.width == 0) return;  // refusing the file is as good
    EXPECT_EQ(decoded.At(0, 0), 0xFF010203u);
}

// One colour, at any alpha, stays exactly that colour at every size: the filter's weights
// add up to one and its rounding has no bias.
TEST_F(Pictures, ResizingKeepsAnEvenColourExactly) {
    const std::pair<int, int> sizes[][2] = {
        {{512, 512}, {110, 110}}, {{512, 512}, {170, 170}}, {{512, 512}, {350, 350}},
        {{1800, 64}, {960, 34}},  {{256, 144}, {192, 108}}, {{100, 40}, {250, 100}},
        {{7, 5}, {3, 2}},         {{3, 3}, {1, 1}},         {{1, 1}, {5, 3}},
    };
    for (uint32_t colour : {0xFF336699u, 0x80FF0010u, 0x01FFFFFFu}) {
        for (auto& [from, to] : sizes) {
            Pixels out = Resize(Filled(from.first, from.second, colour), to.first, to.second);
            for (uint32_t p : out.argb)
                ASSERT_EQ(p, colour)
                    << std::hex << colour << std::dec << " " << from.first << " to " << to.first;
        }
    }
}

// A white shape on a transparent surround whose hidden colour is black: every pixel that
// shows anything stays pure white, at any factor (the filter works on premultiplied
// colour, so the hidden black never bleeds in).
TEST_F(Pictures, ResizingLeavesNoDarkFringeAtTransparentEdges) {
    Pixels card = Filled(512, 512, 0x00000000u);
    for (int y = 100; y < 400; ++y)
        for (int x = 3 * y / 4; x < 450; ++x)
            card.argb[static_cast<size_t>(y) * 512 + x] = 0xFFFFFFFFu;
    for (int side : {110, 170, 350, 700}) {
        Pixels out = Resize(card, side, side);
        int soft = 0;
        for (uint32_t p : out.argb) {
            if (Alpha(p) == 0) continue;
            soft += Alpha(p) < 255;
            ASSERT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << side;
        }
        EXPECT_GT(soft, 0) << side;  // the edges are smoothed, not cut
    }
}

// The resized pixels against a plain, slow tent filter on premultiplied colour (linear
// when enlarging) computed here in double precision.
Pixels ReferenceResize(const Pixels& source, int width, int height) {
    auto taps = [](int from, int to) {
        std::vector<std::vector<std::pair<int, double>>> all(static_cast<size_t>(to));
        double scale = static_cast<double>(from) / to;
        for (int out = 0; out < to; ++out) {
            auto& list = all[static_cast<size_t>(out)];
            if (scale > 1.0) {
                double centre = (out + 0.5) * scale, total = 0;
                for (int s = 0; s < from; ++s) {
                    double w = 1.0 - std::abs((s + 0.5 - centre) / scale);
                    if (w > 0) list.push_back({s, w}), total += w;
                }
                for (auto& tap : list)
                    tap.second /= total;
            } else {
                double centre = (out + 0.5) * scale - 0.5;
                int left = static_cast<int>(std::floor(centre));
                double t = centre - left;
                list.push_back({std::clamp(left, 0, from - 1), 1.0 - t});
                list.push_back({std::clamp(left + 1, 0, from - 1), t});
            }
        }
        return all;
    };
    auto across = taps(source.width, width), down = taps(source.height, height);
    Pixels out = Filled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (auto [sy, wy] : down[static_cast<size_t>(y)]) {
                for (auto [sx, wx] : across[static_cast<size_t>(x)]) {
                    uint32_t p = source.At(sx, sy);
                    double a = Alpha(p), w = wx * wy;
                    sum[0] += Red(p) * a / 255 * w;
                    sum[1] += Green(p) * a / 255 * w;
                    sum[2] += Blue(p) * a / 255 * w;
                    sum[3] += a * w;
                }
            }
            uint32_t a = static_cast<uint32_t>(std::lround(sum[3]));
            if (a == 0) continue;
            auto channel = [&](double v) {
                return static_cast<uint32_t>(
                    std::clamp<long>(std::lround(v * 255 / sum[3]), 0, 255));
            };
            out.argb[static_cast<size_t>(y) * width + x] =
                a << 24 | channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]);
        }
    }
    return out;
}

TEST_F(Pictures, ResizingMatchesAnExactTentFilter) {
    const std::pair<int, int> sizes[][2] = {
        {{96, 80}, {20, 17}}, {{96, 80}, {31, 40}}, {{96, 80}, {47, 79}}, {{96, 80}, {95, 80}},
        {{80, 60}, {60, 45}}, {{30, 20}, {71, 33}}, {{96, 80}, {3, 200}}, {{5, 4}, {2, 9}},
    };
    for (auto& [from, to] : sizes) {
        Pixels source = Varied(from.first, from.second);
        Pixels got = Resize(source, to.first, to.second);
        Pixels want = ReferenceResize(source, to.first, to.second);
        for (size_t i = 0; i < got.argb.size(); ++i) {
            // Colour under a faint alpha is uncertain by nature; compare what shows.
            const bool colourShows = Alpha(want.argb[i]) >= 16;
            for (int shift : {24, 16, 8, 0}) {
                if (shift != 24 && !colourShows) continue;
                EXPECT_NEAR(Channel(got.argb[i], shift), Channel(want.argb[i], shift), 1)
                    << from.first << "x" << from.second << " to " << to.first << "x" << to.second
                    << " at " << i % to.first << "," << i / to.first;
            }
        }
    }
}

// A big resize is made in bands of rows on several threads: whatever their number, every
// pixel is the one a single band gives, shrinking and enlarging, at odd sizes, with the
// bands' edges falling anywhere in the filters' windows.
TEST_F(Pictures, ResizingInBandsGivesTheSamePixels) {
    const std::pair<int, int> sizes[][2] = {
        {{700, 500}, {613, 457}},
        {{700, 500}, {1021, 731}},
        {{640, 480}, {97, 1300}},
        {{300, 900}, {900, 301}},
    };
    for (auto& [from, to] : sizes) {
        const Pixels source = Varied(from.first, from.second);
        platform::testing::SetResampleBands(1);
        const Pixels whole = Resize(source, to.first, to.second);
        for (int bands : {2, 3, 7}) {
            platform::testing::SetResampleBands(bands);
            EXPECT_TRUE(Resize(source, to.first, to.second).argb == whole.argb)
                << bands << " bands, " << from.first << "x" << from.second << " to " << to.first
                << "x" << to.second;
        }
    }
    platform::testing::SetResampleBands(0);
}

// With filtering off, a zoomed sprite shows each pixel's nearest source pixel, whether
// shrunk (rows and columns skipped) or enlarged (blocks).
TEST(ZoomWithoutFiltering, TakesTheNearestPixel) {
    ASSERT_TRUE(platform::InitSprite());
    ASSERT_TRUE(platform::OpenGameWindow(64, 48, "test", platform::WindowStyle::Borderless));
    ASSERT_TRUE(platform::OpenWindowedScreen());
    platform::SetBilinearFiltering(false);
    Pixels source = Varied(9, 7);
    for (uint32_t& p : source.argb)
        p |= 0xFF000000u;  // opaque, so the screen shows the pixels as they are
    const std::string png = MakePng(source);
    for (auto [width, height] : {std::pair{4, 3}, {2, 7}, {27, 14}, {9, 1}}) {
        ASSERT_EQ(platform::CreateSpriteFromPng(1, png.data(), png.size()), 1);
        platform::ZoomSprite(1, width, height);
        platform::DisplaySprite(1, 0, 0);
        ASSERT_EQ(platform::GrabScreen(2), 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(platform::SpritePixel(2, x, y),
                          source.At((2 * x + 1) * 9 / (2 * width), (2 * y + 1) * 7 / (2 * height)))
                    << width << "x" << height << " at " << x << "," << y;
    }
    platform::SetBilinearFiltering(true);
    platform::CloseScreen();
    platform::CloseGameWindow();
}

// A quit during loading closes the layer while a loading thread may still be resizing the
// next screen picture: that thread's picture must stay whole until it is done.
TEST(OffScreenImages, ClosingTheLayerWhileAnotherThreadResizesLeavesThatThreadItsPicture) {
    ASSERT_TRUE(platform::InitSprite());
    const std::string png = MakePng(Filled(1600, 1200, 0xFF336699u));
    const platform::ImageId image = platform::DecodePngImage(png.data(), png.size());
    ASSERT_NE(image, 0);
    bool resized = false;
    std::thread loading([&] { resized = platform::ResizeImage(image, 2400, 1800); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::Shutdown();
    loading.join();
    EXPECT_TRUE(resized);
    EXPECT_EQ(platform::ImageWidth(image), 0);  // gone with the layer all the same
}

}  // namespace
