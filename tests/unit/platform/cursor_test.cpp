// Cursor files: a .cur with a BMP or PNG image loads; any cut or forged file is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_pictures.h"

namespace {

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A cursor file with one image: `payload` is a PNG, or a DIB (BMP without file header).
std::string CursorFile(const std::string& payload, int side, int hotX, int hotY) {
    std::string file;
    Put16(file, 0);
    Put16(file, 2);
    Put16(file, 1);
    file += static_cast<char>(side);
    file += static_cast<char>(side);
    file += '\0';
    file += '\0';
    Put16(file, static_cast<uint32_t>(hotX));
    Put16(file, static_cast<uint32_t>(hotY));
    Put32(file, static_cast<uint32_t>(payload.size()));
    Put32(file, 22);
    return file + payload;
}

// A 32-bit DIB of side x side: colour rows bottom-up, then the 1-bit mask.
std::string Dib32(int side) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, static_cast<uint32_t>(side));
    Put32(dib, static_cast<uint32_t>(side * 2));
    Put16(dib, 1);
    Put16(dib, 32);
    for (int i = 0; i < 6; ++i)
        Put32(dib, 0);
    for (int i = 0; i < side * side; ++i)
        Put32(dib, i % 3 ? 0xFF2040FFu : 0);
    dib += std::string(static_cast<size_t>((side + 31) / 32 * 4 * side), '\0');
    return dib;
}

class Cursor : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::InitSprite()); }
    platform::CursorId Load(const std::string& bytes) {
        std::string path = platform::TempDir() + "Tandrel.pointer";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return platform::LoadCursorFile(path);
    }
};

TEST_F(Cursor, LoadsBmpAndPngImages) {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    platform::CursorId bmp = Load(CursorFile(Dib32(32), 32, 3, 4));
    ASSERT_TRUE(platform::testing::CursorShape(bmp, width, height, hotX, hotY));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(hotX, 3);
    EXPECT_EQ(hotY, 4);
    std::string png = test_pictures::MakePng(test_pictures::Filled(48, 48, 0xC0FFFFFFu));
    platform::CursorId fromPng = Load(CursorFile(png, 48, 47, 60));
    ASSERT_TRUE(platform::testing::CursorShape(fromPng, width, height, hotX, hotY));
    EXPECT_EQ(width, 48);
    EXPECT_EQ(hotY, 47);  // a hot spot outside the picture is kept inside it
    EXPECT_NE(fromPng, bmp);
    platform::SetWindowCursor(fromPng);
    platform::SetWindowCursor(0);
}

// A pointer is at most 256 pixels a side: a larger PNG inside the file is refused on its
// header, before its pixels are allocated.
TEST_F(Cursor, PngImagesLargerThanAPointerAreRefused) {
    for (int side : {256, 257, 1024}) {
        const std::string png =
            test_pictures::MakePng(test_pictures::Filled(side, side, 0xFF102030u));
        EXPECT_EQ(Load(CursorFile(png, 0, 1, 1)) != 0, side <= 256) << side;
    }
}

TEST_F(Cursor, MissingOrDamagedFilesGiveNoCursor) {
    EXPECT_EQ(platform::LoadCursorFile(platform::TempDir() + "none.pointer"), 0);
    std::string good = CursorFile(Dib32(32), 32, 3, 4);
    for (size_t cut = 0; cut < good.size(); cut += 37)
        EXPECT_EQ(Load(good.substr(0, cut)), 0) << cut;
    std::string forged = good;
    forged[18] = '\x7F';  // image offset far past the end
    EXPECT_EQ(Load(forged), 0);
    forged = good;
    forged[22 + 4] = '\xFF';  // a width of thousands
    forged[22 + 5] = '\x7F';
    EXPECT_EQ(Load(forged), 0);
    EXPECT_EQ(Load(std::string(64, '\0')), 0);
}

// X takes a cursor's colour already multiplied by its alpha: a light, half-transparent edge
// passed on straight comes out as a fringe. The other drivers take the file's pixels.
TEST(CursorPixels, XGetsColourMultipliedByAlphaAndTheOthersTheFilesPixels) {
    struct Case {
        const char* driver;
        uint32_t pixel, expected;
    };
    const Case cases[] = {
        {"x11", 0x40FFE0F0u, 0x4040383Cu},   {"x11", 0x80FF8000u, 0x80804000u},
        {"x11", 0xFF123456u, 0xFF123456u},   {"x11", 0x00FFFFFFu, 0x00000000u},
        {"x11", 0x01FFFFFFu, 0x01010101u},   {"wayland", 0x40FFE0F0u, 0x40FFE0F0u},
        {"dummy", 0x80FF8000u, 0x80FF8000u}, {nullptr, 0x40FFE0F0u, 0x40FFE0F0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::testing::CursorPixelFor(c.driver, c.pixel), c.expected)
            << (c.driver ? c.driver : "none") << std::hex << " " << c.pixel;
    }
}

}  // namespace
