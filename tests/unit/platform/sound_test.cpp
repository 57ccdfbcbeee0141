// Sound headless: the silent fallback, decoding Ogg Vorbis, and channel status through
// pause, resume and stop, with handles that stay tied to their own sound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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
