// Sound headless: the silent fallback, decoding Ogg Vorbis, and channel status through
// pause, resume and stop, with handles that stay tied to their own sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(TANDREL_SOURCE_DIR) + "/tests/unit/platform/fixtures/" + name,
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Sound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::InitSound());
        tone_ = ReadFixture("tone.ogg");
        ASSERT_FALSE(tone_.empty());
        ASSERT_TRUE(platform::CreateSoundFromOgg(0, tone_.data(), tone_.size()));
    }
    static std::string tone_;
};
std::string Sound::tone_;

using platform::ChannelStatus;

TEST_F(Sound, StatusThroughPauseResumeAndStop) {
    platform::ChannelId music = platform::PlaySound(0, true, 80);
    ASSERT_NE(music, 0);
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Playing);
    platform::PauseChannel(music);
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Paused);
    platform::PauseChannel(music);
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Paused);
    platform::ResumeChannel(music);
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Playing);
    platform::SetChannelVolume(music, 250);  // clamped, never an error
    platform::SetChannelVolume(music, -3);
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Playing);
    platform::StopChannel(music);
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Stopped);
    platform::ResumeChannel(music);  // no effect on a stopped channel
    EXPECT_EQ(platform::GetChannelStatus(music), ChannelStatus::Stopped);
    EXPECT_EQ(platform::GetChannelStatus(0), ChannelStatus::Stopped);
}

// The music's old handle must not reach the effect that took over its mixer channel.
TEST_F(Sound, StaleHandleDoesNotTouchANewerSound) {
    platform::ChannelId old = platform::PlaySound(0, true, 50);
    platform::StopChannel(old);
    platform::ChannelId effect = platform::PlaySound(0, true, 50);
    ASSERT_NE(effect, 0);
    EXPECT_NE(effect, old);
    platform::PauseChannel(old);
    platform::StopChannel(old);
    EXPECT_EQ(platform::GetChannelStatus(effect), ChannelStatus::Playing);
    EXPECT_EQ(platform::GetChannelStatus(old), ChannelStatus::Stopped);
    platform::StopChannel(effect);
}

TEST_F(Sound, EachPlayGetsAChannelOfItsOwn) {
    std::vector<platform::ChannelId> playing;
    for (int i = 0; i < 40; ++i)
        playing.push_back(platform::PlaySound(0, true, 10));
    for (platform::ChannelId channel : playing) {
        ASSERT_NE(channel, 0);
        EXPECT_EQ(platform::GetChannelStatus(channel), ChannelStatus::Playing);
    }
    platform::PauseChannel(playing[7]);
    EXPECT_EQ(platform::GetChannelStatus(playing[7]), ChannelStatus::Paused);
    EXPECT_EQ(platform::GetChannelStatus(playing[8]), ChannelStatus::Playing);
    for (platform::ChannelId channel : playing)
        platform::StopChannel(channel);
}

TEST_F(Sound, BadDataIsRefused) {
    std::string garbage(5000, 'O');
    EXPECT_FALSE(platform::CreateSoundFromOgg(1, garbage.data(), garbage.size()));
    for (size_t cut : {size_t{0}, size_t{4}, size_t{58}, size_t{200}})
        EXPECT_FALSE(platform::CreateSoundFromOgg(1, tone_.data(), cut)) << cut;
    EXPECT_FALSE(platform::CreateSoundFromOgg(32, tone_.data(), tone_.size()));
    EXPECT_FALSE(platform::CreateSoundFromOgg(-1, tone_.data(), tone_.size()));
    EXPECT_EQ(platform::PlaySound(1, false, 100), 0);  // nothing was made
    EXPECT_EQ(platform::PlaySound(99, false, 100), 0);
    // A stream cut short still gives what it has, or nothing, never a crash.
    platform::CreateSoundFromOgg(2, tone_.data(), tone_.size() * 2 / 3);
}

// The samples an Ogg Vorbis file holds, from its own headers: the channel count in the
// identification header and the last page's granule position (the number of samples).
size_t SampleBytes(const std::string& ogg) {
    const size_t id = ogg.find("\x01vorbis");
    const size_t last = ogg.rfind("OggS");
    if (id == std::string::npos || last == std::string::npos) return 0;
    const auto channels = static_cast<unsigned char>(ogg[id + 11]);
    uint64_t samples = 0;
    for (int i = 7; i >= 0; --i)
        samples = samples << 8 | static_cast<unsigned char>(ogg[last + 6 + i]);
    return static_cast<size_t>(samples) * channels * 2;
}

// Start-up decodes the music on a thread of its own while it opens the window; the mixer
// then takes the samples as they are: every one of them, once.
TEST_F(Sound, ASoundDecodedOnAnotherThreadPlaysWhole) {
    platform::DecodedSound decoded;
    bool ok = false;
    std::thread([&] { ok = platform::DecodeOgg(tone_.data(), tone_.size(), decoded); }).join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(decoded.Bytes(), SampleBytes(tone_));
    EXPECT_GT(decoded.Bytes(), 0u);
    ASSERT_TRUE(platform::CreateSound(4, std::move(decoded)));
    EXPECT_EQ(decoded.Bytes(), 0u);  // the chunk owns the samples now
    platform::ChannelId channel = platform::PlaySound(4, false, 100);
    EXPECT_EQ(platform::GetChannelStatus(channel), ChannelStatus::Playing);
    platform::StopChannel(channel);
    // Nothing decoded is nothing to play.
    EXPECT_FALSE(platform::CreateSound(5, platform::DecodedSound{}));
    EXPECT_FALSE(platform::DecodeOgg(tone_.data(), 58, decoded));
    EXPECT_EQ(decoded.Bytes(), 0u);
}

TEST_F(Sound, ReplacingAPlayingSoundStopsIt) {
    ASSERT_TRUE(platform::CreateSoundFromOgg(3, tone_.data(), tone_.size()));
    platform::ChannelId channel = platform::PlaySound(3, true, 100);
    ASSERT_TRUE(platform::CreateSoundFromOgg(3, tone_.data(), tone_.size()));
    EXPECT_EQ(platform::GetChannelStatus(channel), ChannelStatus::Stopped);
}

}  // namespace

namespace {

// A machine whose audio driver cannot open still starts, in silence. Run in a child
// process so the sound output of the other tests is not involved.
TEST(SoundDeathTest, NoDeviceFallsBackToSilence) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            bool ok = platform::InitSound() && platform::SoundIsSilent();
            std::string tone = ReadFixture("tone.ogg");
            ok = ok && platform::CreateSoundFromOgg(0, tone.data(), tone.size());
            platform::ChannelId channel = ok ? platform::PlaySound(0, true, 100) : 0;
            ok = ok && platform::GetChannelStatus(channel) == platform::ChannelStatus::Playing;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
