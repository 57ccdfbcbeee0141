// The pictures and the font shipped in Tandrel.data: every name the game loads is there, fits
// the buffer the game extracts it into, is a PNG that decodes to its stated size, and has the
// size its layout needs (panel templates at their frame sizes, square cards, screen-wide
// pictures in their screen shapes). Skipped when the data file has not been built.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/data_pack.h"

namespace {

constexpr size_t kPictureCapacity = 204800;
constexpr size_t kLogoCapacity = 409600;
constexpr size_t kScreenWideCapacity = 4194304;
constexpr size_t kFontCapacity = 15728640;

const std::string kPackPath = std::string(TANDREL_CONTENT_DIR) + "/Tandrel.data";

struct PngInfo {
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Walks the chunks (lengths and CRCs checked), inflates the image data and checks that it
// holds exactly one filtered row per line: a picture that passes decodes in any PNG reader.
bool DecodePng(const std::vector<uint8_t>& file, PngInfo& info, std::string& why) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
        why = "no PNG signature";
        return false;
    }
    size_t pos = 8;
    int bitDepth = 0, colourType = -1, interlace = 0;
    std::vector<uint8_t> idat;
    bool ended = false;
    while (!ended) {
        if (pos + 12 > file.size()) {
            why = "truncated chunk";
            return false;
        }
        const uint32_t length = BigEndian32(&file[pos]);
        if (length > file.size() - pos - 12) {
            why = "chunk longer than the file";
            return false;
        }
        const uint8_t* type = &file[pos + 4];
        const uint8_t* data = &file[pos + 8];
        const uint32_t crc = BigEndian32(&file[pos + 8 + length]);
        if (crc32(crc32(0, type, 4), data, length) != crc) {
            why = "bad chunk CRC";
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR" && length == 13) {
            info.width = BigEndian32(data);
            info.height = BigEndian32(data + 4);
            bitDepth = data[8];
            colourType = data[9];
            interlace = data[12];
        } else if (name == "IDAT") {
            idat.insert(idat.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        pos += 12 + length;
    }
    int channels = 0;
    switch (colourType) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 3:
            channels = 1;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            why = "no or unknown IHDR";
            return false;
    }
    if (info.width == 0 || info.height == 0 || info.width > 16384 || info.height > 16384 ||
        bitDepth != 8 || interlace != 0) {
        why = "unexpected image header";
        return false;
    }
    const size_t expected = size_t(info.height) * (1 + size_t(info.width) * channels);
    std::vector<uint8_t> pixels(expected + 1);
    uLongf produced = pixels.size();
    if (uncompress(pixels.data(), &produced, idat.data(), idat.size()) != Z_OK ||
        produced != expected) {
        why = "image data does not inflate to " + std::to_string(expected) + " bytes";
        return false;
    }
    return true;
}

class ShippedPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kPackPath)) GTEST_SKIP() << kPackPath << " not built";
        ASSERT_TRUE(DataPackOpen(pack_, kPackPath)) << DataPackErrorText(pack_.LastError);
    }
    void TearDown() override { DataPackClose(pack_); }

    // Extracts like the game: into a buffer of the asset's capacity, failing when larger.
    bool Extract(const std::string& name, size_t capacity, std::vector<uint8_t>& bytes) {
        bytes.assign(capacity, 0);
        int64_t length = DataPackExtract(pack_, bytes.data(), capacity, name);
        if (length < 0) return false;
        bytes.resize(size_t(length));
        return true;
    }

    // Extracts and decodes one picture; fails the test with the reason.
    PngInfo Picture(const std::string& name, size_t capacity) {
        std::vector<uint8_t> bytes;
        PngInfo info;
        std::string why;
        if (!Extract(name, capacity, bytes)) {
            ADD_FAILURE() << name << ": " << DataPackErrorText(pack_.LastError) << " (capacity "
                          << capacity << ")";
        } else if (!DecodePng(bytes, info, why)) {
            ADD_FAILURE() << name << ": " << why;
        }
        return info;
    }

    DataPack pack_;
};

std::string FaceName(int n) {
    return "tile" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".png";
}

TEST_F(ShippedPictures, EveryPlainPictureFitsItsBufferAndDecodes) {
    std::vector<std::string> names = {
        "shadow.png",     "pointer.png",       "credits.png",          "quit.png",
        "mainmenu.png",   "ingamemenu.png",    "settings.png",         "back.png",
        "cardshadow.png", "menu_template.png", "settings_template.png", "focus.png"};
    for (int n = 1; n <= 30; ++n)
        names.push_back(FaceName(n));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        Picture(name, kPictureCapacity);
    }
    PngInfo logo = Picture("logo.png", kLogoCapacity);
    // Shown at half the screen width: 1920 pixels on a 4K screen.
    EXPECT_GE(logo.width, 1600u);
}

TEST_F(ShippedPictures, TemplatesHaveExactlyTheirFrameSizes) {
    // Text positions and hit boxes are measured in these frames.
    struct Frame {
        const char* name;
        uint32_t width, height;
    };
    const Frame frames[] = {{"mainmenu.png", 1030, 1404},       {"settings.png", 1262, 1120},
                            {"credits.png", 1272, 1601},        {"quit.png", 1030, 1118},
                            {"ingamemenu.png", 1030, 1118},     {"menu_template.png", 1030, 90},
                            {"settings_template.png", 1262, 65}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.name);
        PngInfo info = Picture(frame.name, kPictureCapacity);
        EXPECT_EQ(info.width, frame.width);
        EXPECT_EQ(info.height, frame.height);
    }
}

TEST_F(ShippedPictures, CardsAreSquareAndSharpAtFourK) {
    // Zoomed to TileSize x TileSize, which is 350 on a 3840 x 2160 screen.
    std::vector<std::string> names = {"back.png", "cardshadow.png"};
    for (int n = 1; n <= 30; ++n)
        names.push_back(FaceName(n));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        PngInfo info = Picture(name, kPictureCapacity);
        EXPECT_EQ(info.width, info.height);
        EXPECT_GE(info.width, 350u);
    }
}

TEST_F(ShippedPictures, FacesAreThirtyDifferentPictures) {
    std::set<std::vector<uint8_t>> seen;
    for (int n = 1; n <= 30; ++n) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Extract(FaceName(n), kPictureCapacity, bytes)) << FaceName(n);
        EXPECT_TRUE(seen.insert(bytes).second) << FaceName(n) << " repeats an earlier face";
    }
}

TEST_F(ShippedPictures, ScreenWidePicturesComeInEveryShape) {
    struct Shape {
        const char* family;
        uint32_t across, down;
    };
    const Shape shapes[] = {
        {"3x2", 3, 2}, {"4x3", 4, 3}, {"5x4", 5, 4}, {"16x9", 16, 9}, {"16x10", 16, 10}};
    for (const char* kind : {"title_", "kup_", "03_"}) {
        for (const auto& shape : shapes) {
            const std::string name = kind + std::string(shape.family) + ".png";
            SCOPED_TRACE(name);
            PngInfo info = Picture(name, kScreenWideCapacity);
            // Scaled to the screen width at load: sharp up to 2560 pixels.
            EXPECT_GE(info.width, 2560u);
            // Height follows the shape to within one row.
            const int64_t exact = int64_t(info.width) * shape.down;
            EXPECT_LE(std::abs(int64_t(info.height) * shape.across - exact), int64_t(shape.across));
        }
    }
}

TEST_F(ShippedPictures, FontIsATrueTypeFileWithinItsBuffer) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Extract("Baloo-Regular.ttf", kFontCapacity, bytes))
        << DataPackErrorText(pack_.LastError);
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(BigEndian32(bytes.data()), 0x00010000u) << "not a TrueType font";
    // The family the game's font lookup resolves "Baloo" to.
    const std::string text(bytes.begin(), bytes.end());
    const std::string family = {'B', 0, 'a', 0, 'l', 0, 'o', 0, 'o', 0, ' ', 0, '2'};
    EXPECT_NE(text.find(std::string(1, '\0') + family), std::string::npos)
        << "no \"Baloo 2\" family name";
}

}  // namespace
