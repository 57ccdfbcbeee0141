// The keyboard as the game sees it: PC scan codes, released-since-last-look and held-now.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing.h"

namespace {

class Keyboard : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::InitSprite());
        ASSERT_TRUE(platform::InitKeyboard());
    }
    void SetUp() override { platform::ExamineKeyboard(); }
};

struct KeyCase {
    const char* name;  // as SDL names the key
    int scanCode;
};

TEST_F(Keyboard, ShortcutKeysHaveTheirPcScanCodes) {
    const KeyCase cases[] = {
        {"F2", platform::scancode::kF2},
        {"M", platform::scancode::kM},
        {"N", platform::scancode::kN},
        {"Escape", platform::scancode::kEscape},
        {"Keypad +", platform::scancode::kKeypadPlus},
        {"Keypad -", platform::scancode::kKeypadMinus},
        {"A", 30},
        {"Space", 57},
        {"Return", 28},
        {"1", 2},
        {"0", 11},
        {"F10", 68},
        {"F11", 87},
        {"Keypad 5", 76},
        {"Left Shift", 42},
        {"Up", 200},
        {"Delete", 211},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::testing::InjectKey(c.name, true));
        platform::ExamineKeyboard();
        EXPECT_TRUE(platform::KeyHeld(c.scanCode));
        EXPECT_FALSE(platform::KeyReleased(c.scanCode));
        ASSERT_TRUE(platform::testing::InjectKey(c.name, false));
        platform::ExamineKeyboard();
        EXPECT_FALSE(platform::KeyHeld(c.scanCode));
        EXPECT_TRUE(platform::KeyReleased(c.scanCode));
        platform::ExamineKeyboard();
        EXPECT_FALSE(platform::KeyReleased(c.scanCode));  // reported once
    }
    EXPECT_FALSE(platform::testing::InjectKey("No Such Key", true));
}

// A tap between two looks still counts as released; keys do not leak into each other.
TEST_F(Keyboard, TapBetweenLooksIsReleasedNotHeld) {
    platform::testing::InjectKey("M", true);
    platform::testing::InjectKey("M", false);
    platform::testing::InjectKey("Keypad +", true);
    platform::ExamineKeyboard();
    EXPECT_TRUE(platform::KeyReleased(platform::scancode::kM));
    EXPECT_FALSE(platform::KeyHeld(platform::scancode::kM));
    EXPECT_TRUE(platform::KeyHeld(platform::scancode::kKeypadPlus));
    EXPECT_FALSE(platform::KeyReleased(platform::scancode::kN));
    platform::ExamineKeyboard();
    EXPECT_TRUE(platform::KeyHeld(platform::scancode::kKeypadPlus));  // held over many looks
    platform::testing::InjectKey("Keypad +", false);
    platform::ExamineKeyboard();
    EXPECT_FALSE(platform::KeyHeld(-1));
    EXPECT_FALSE(platform::KeyReleased(100000));
}

// The system is asked for its events once a frame, at the first look after each flip,
// however often the frame looks at its input; what SDL queued is taken at every look.
TEST_F(Keyboard, TheSystemIsAskedForEventsOnceAFrame) {
    platform::FlipBuffers();
    const int before = platform::testing::EventFetches();
    for (int frame = 1; frame <= 3; ++frame) {
        // Not within the flip (before its wait): at the first look after it.
        EXPECT_EQ(platform::testing::EventFetches() - before, frame - 1);
        platform::NextWindowEvent();
        EXPECT_EQ(platform::testing::EventFetches() - before, frame);
        platform::ExamineKeyboard();
        ASSERT_TRUE(platform::testing::InjectKey("N", true));
        platform::ExamineControllers();
        platform::ExamineKeyboard();
        EXPECT_TRUE(platform::KeyHeld(platform::scancode::kN));
        ASSERT_TRUE(platform::testing::InjectKey("N", false));
        platform::FlipBuffers();
        EXPECT_EQ(platform::testing::EventFetches() - before, frame);
    }
    platform::ExamineKeyboard();
    EXPECT_TRUE(platform::KeyReleased(platform::scancode::kN));
}

}  // namespace
