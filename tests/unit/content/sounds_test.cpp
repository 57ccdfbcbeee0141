// The music and the two sound effects shipped in Tandrel.data: each is there under the name
// the game loads, fits the game's 15 MiB sound buffer, and is a sound Ogg Vorbis stream
// (every page's checksum right, one logical stream from its first page to its last) of
// 44100 Hz stereo whose length suits its use. Skipped when the data file has not been built.
// Peak levels and the music's loop seam are measured by tandrel-sound when it renders them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/data_pack.h"

namespace {

constexpr size_t kSoundCapacity = 15728640;
constexpr int kSampleRate = 44100;

const std::string kPackPath = std::string(TANDREL_CONTENT_DIR) + "/Tandrel.data";

uint32_t Little32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Little64(const uint8_t* p) {
    return Little32(p) | uint64_t(Little32(p + 4)) << 32;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, no reflection, over the page
// with its checksum field zeroed.
uint32_t OggCrc(uint32_t crc, const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = r & 0x80000000u ? r << 1 ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i)
        crc = crc << 8 ^ table[(crc >> 24 ^ data[i]) & 0xFF];
    return crc;
}

struct OggFacts {
    int channels = 0;
    uint32_t rate = 0;
    uint64_t samples = 0;  // granule position of the last page
    int pages = 0;
};

// Walks every page of a file that should hold exactly one Vorbis stream.
bool ReadOggFacts(const std::vector<uint8_t>& file, OggFacts& facts, std::string& why) {
    size_t pos = 0;
    uint32_t serial = 0, expectedSequence = 0;
    bool ended = false;
    while (pos < file.size()) {
        if (ended) {
            why = "data after the end-of-stream page";
            return false;
        }
        if (file.size() - pos < 27 || std::memcmp(&file[pos], "OggS", 4) != 0) {
            why = "no page header at byte " + std::to_string(pos);
            return false;
        }
        const uint8_t* page = &file[pos];
        const int segments = page[26];
        if (file.size() - pos < 27u + segments) {
            why = "truncated segment table";
            return false;
        }
        size_t bodySize = 0;
        for (int s = 0; s < segments; ++s)
            bodySize += page[27 + s];
        const size_t pageSize = 27 + segments + bodySize;
        if (file.size() - pos < pageSize) {
            why = "truncated page";
            return false;
        }
        static const uint8_t kZeroField[4] = {0, 0, 0, 0};
        uint32_t crc = OggCrc(0, page, 22);
        crc = OggCrc(crc, kZeroField, 4);
        crc = OggCrc(crc, page + 26, pageSize - 26);
        if (crc != Little32(page + 22)) {
            why = "bad checksum on page " + std::to_string(facts.pages);
            return false;
        }
        const uint8_t flags = page[5];
        if (facts.pages == 0) {
            serial = Little32(page + 14);
            const uint8_t* packet = page + 27 + segments;
            if (!(flags & 0x02) || bodySize < 16 || std::memcmp(packet, "\x01vorbis", 7) != 0) {
                why = "the first page is not a Vorbis identification header";
                return false;
            }
            facts.channels = packet[11];
            facts.rate = Little32(packet + 12);
        } else if (Little32(page + 14) != serial) {
            why = "more than one logical stream";
            return false;
        }
        if (Little32(page + 18) != expectedSequence++) {
            why = "page sequence broken at page " + std::to_string(facts.pages);
            return false;
        }
        const uint64_t granule = Little64(page + 6);
        if (granule != ~uint64_t{0}) facts.samples = granule;
        ended = (flags & 0x04) != 0;
        ++facts.pages;
        pos += pageSize;
    }
    if (!ended) {
        why = "no end-of-stream page";
        return false;
    }
    return true;
}

struct SoundCase {
    const char* name;
    const char* label;
    double minSeconds;
    double maxSeconds;
};

// Sound 0 loops behind the menus and the board; 2 plays on every pair found, so it must be
// over before the next pair can be turned; 1 closes a game under the result panel.
const SoundCase kSounds[] = {
    {"music.ogg", "Music", 30.0, 90.0},
    {"collect_item_14.ogg", "PairChime", 0.1, 0.999},
    {"points_ticker_bonus_score_reward_jingle_01.ogg", "EndJingle", 1.5, 2.5},
};

class ShippedSound : public ::testing::TestWithParam<SoundCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kPackPath)) GTEST_SKIP() << kPackPath << " not built";
    }
};

TEST_P(ShippedSound, IsAStereoVorbisStreamOfItsLengthInsideTheSoundBuffer) {
    const SoundCase& sound = GetParam();
    DataPack pack;
    ASSERT_TRUE(DataPackOpen(pack, kPackPath));
    // The game extracts into a zero-filled buffer of exactly this capacity.
    std::vector<uint8_t> buffer(kSoundCapacity);
    const int64_t size = DataPackExtract(pack, buffer.data(), buffer.size(), sound.name);
    const DataPackError error = pack.LastError;
    DataPackClose(pack);
    ASSERT_GT(size, 0) << sound.name << ": " << DataPackErrorText(error);
    buffer.resize(static_cast<size_t>(size));

    OggFacts facts;
    std::string why;
    ASSERT_TRUE(ReadOggFacts(buffer, facts, why)) << sound.name << ": " << why;
    EXPECT_EQ(facts.channels, 2) << sound.name;
    EXPECT_EQ(facts.rate, static_cast<uint32_t>(kSampleRate)) << sound.name;
    const double seconds = static_cast<double>(facts.samples) / kSampleRate;
    EXPECT_GE(seconds, sound.minSeconds) << sound.name;
    EXPECT_LE(seconds, sound.maxSeconds) << sound.name;
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             return std::string(info.param.label);
                         });

// The reader must catch a sound damaged on its way into the pack, or the game would only find
// out when it tries to play it.
TEST(OggFactsReader, RejectsDamagedStreams) {
    if (!std::filesystem::exists(kPackPath)) GTEST_SKIP() << kPackPath << " not built";
    DataPack pack;
    ASSERT_TRUE(DataPackOpen(pack, kPackPath));
    std::vector<uint8_t> good(kSoundCapacity);
    const int64_t size = DataPackExtract(pack, good.data(), good.size(), "collect_item_14.ogg");
    DataPackClose(pack);
    ASSERT_GT(size, 200);
    good.resize(static_cast<size_t>(size));

    OggFacts facts;
    std::string why;
    ASSERT_TRUE(ReadOggFacts(good, facts, why)) << why;

    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x20;
    EXPECT_FALSE(ReadOggFacts(flipped, facts, why));

    std::vector<uint8_t> cut(good.begin(), good.end() - 100);
    EXPECT_FALSE(ReadOggFacts(cut, facts, why));

    std::vector<uint8_t> doubled = good;
    doubled.insert(doubled.end(), good.begin(), good.end());
    EXPECT_FALSE(ReadOggFacts(doubled, facts, why));
}

}  // namespace
