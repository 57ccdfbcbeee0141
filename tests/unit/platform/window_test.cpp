// The game window's events as the game names them, and the full-screen mouse: relative
// motion summed into a position that stays on the screen.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing.h"

namespace {

using platform::WindowEvent;

class GameWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::InitSprite()); }
    void TearDown() override {
        platform::CloseScreen();
        platform::CloseGameWindow();
    }
    static void Drain() {
        while (platform::NextWindowEvent() != WindowEvent::None) {
        }
    }
};

struct EventCase {
    const char* reported;
    WindowEvent expected;
};

TEST_F(GameWindow, EventsArriveInTheGamesTerms) {
    ASSERT_TRUE(platform::OpenGameWindow(320, 200, "test", platform::WindowStyle::Framed));
    ASSERT_TRUE(platform::OpenWindowedScreen());
    platform::ShowGameWindow();
    Drain();
    const EventCase cases[] = {
        {"focus gained", WindowEvent::Activated}, {"focus lost", WindowEvent::Deactivated},
        {"minimized", WindowEvent::Minimised},    {"restored", WindowEvent::Restored},
        {"exposed", WindowEvent::Repaint},        {"close", WindowEvent::Close},
    };
    for (const EventCase& c : cases) {
        ASSERT_TRUE(platform::testing::InjectWindowEvent(c.reported)) << c.reported;
        EXPECT_EQ(platform::NextWindowEvent(), c.expected) << c.reported;
        EXPECT_EQ(platform::NextWindowEvent(), WindowEvent::None) << c.reported;
    }
    // Only the release of the left button is a click, and it keeps its order.
    platform::testing::InjectLeftButton(true);
    platform::testing::InjectWindowEvent("focus gained");
    platform::testing::InjectLeftButton(false);
    EXPECT_EQ(platform::NextWindowEvent(), WindowEvent::Activated);
    EXPECT_EQ(platform::NextWindowEvent(), WindowEvent::LeftButtonReleased);
    EXPECT_EQ(platform::NextWindowEvent(), WindowEvent::None);
    EXPECT_FALSE(platform::testing::InjectWindowEvent("maximized"));
}

TEST_F(GameWindow, FullScreenDropsWindowEventsAtTheFlip) {
    ASSERT_TRUE(platform::OpenFullscreenScreen(320, 240, "test"));
    EXPECT_TRUE(platform::ScreenIsActive());
    platform::testing::InjectLeftButton(true);
    platform::testing::InjectLeftButton(false);
    platform::FlipBuffers();
    EXPECT_EQ(platform::NextWindowEvent(), WindowEvent::None);
}

TEST_F(GameWindow, FullScreenMouseStaysOnTheScreen) {
    ASSERT_TRUE(platform::OpenFullscreenScreen(320, 240, "test"));
    platform::ExamineMouse();
    EXPECT_EQ(platform::MouseX(), 160);  // starts in the middle
    EXPECT_EQ(platform::MouseY(), 120);
    platform::testing::InjectMouseMotion(1000, -1000);
    platform::ExamineMouse();
    EXPECT_EQ(platform::MouseX(), 319);
    EXPECT_EQ(platform::MouseY(), 0);
    platform::testing::InjectMouseMotion(-5, 7);
    platform::testing::InjectMouseMotion(-5, 7);
    platform::ExamineMouse();
    EXPECT_EQ(platform::MouseX(), 309);
    EXPECT_EQ(platform::MouseY(), 14);
    EXPECT_FALSE(platform::MouseLeftDown());
    platform::testing::InjectLeftButton(true);
    platform::ExamineMouse();
    EXPECT_TRUE(platform::MouseLeftDown());
    platform::MoveMouse(10, 500);
    EXPECT_EQ(platform::MouseX(), 10);
    EXPECT_EQ(platform::MouseY(), 239);
    platform::ReleaseMouse();
    EXPECT_FALSE(platform::MouseLeftDown());
}

// A tap (down and up between two looks) is still one press for the full-screen click,
// which acts when it sees the button down.
TEST_F(GameWindow, FullScreenTapBetweenLooksIsSeenOnce) {
    ASSERT_TRUE(platform::OpenFullscreenScreen(320, 240, "test"));
    platform::ExamineMouse();
    platform::testing::InjectLeftButton(true);
    platform::testing::InjectLeftButton(false);
    // The frame loop looks at the mouse twice a frame (pointer, then click).
    platform::ExamineMouse();
    platform::ExamineMouse();
    EXPECT_TRUE(platform::MouseLeftDown());
    platform::ExamineMouse();
    EXPECT_FALSE(platform::MouseLeftDown());
}

// Keys the system lets go of when the window loses the focus were not the player's: a
// held Escape must not act as a release when the game comes back.
TEST_F(GameWindow, KeysLetGoAtFocusLossAreNotReleases) {
    ASSERT_TRUE(platform::InitKeyboard());
    ASSERT_TRUE(platform::OpenGameWindow(320, 200, "test", platform::WindowStyle::Framed));
    ASSERT_TRUE(platform::testing::InjectKey("Escape", true));
    platform::ExamineKeyboard();
    EXPECT_TRUE(platform::KeyHeld(platform::scancode::kEscape));
    ASSERT_TRUE(platform::testing::InjectKey("Escape", false));
    ASSERT_TRUE(platform::testing::InjectWindowEvent("focus lost"));
    platform::ExamineKeyboard();
    EXPECT_FALSE(platform::KeyReleased(platform::scancode::kEscape));
    EXPECT_FALSE(platform::KeyHeld(platform::scancode::kEscape));
    Drain();
}

TEST_F(GameWindow, ScreenInactiveWhileMinimisedOrHidden) {
    ASSERT_TRUE(platform::OpenGameWindow(320, 200, "test", platform::WindowStyle::Borderless));
    ASSERT_TRUE(platform::OpenWindowedScreen());
    EXPECT_FALSE(platform::ScreenIsActive());  // still hidden, as created
    platform::ShowGameWindow();
    EXPECT_TRUE(platform::ScreenIsActive());
    platform::CloseGameWindow();
    EXPECT_FALSE(platform::ScreenIsOpen());  // the screen goes with its window
    EXPECT_FALSE(platform::ScreenIsActive());
    EXPECT_EQ(platform::NextWindowEvent(), WindowEvent::None);
}

}  // namespace

namespace {

// A display that keeps its own mode (the dummy one does) shows the game's screen scaled:
// the game still draws and grabs at the size it asked for.
TEST_F(GameWindow, FullScreenKeepsTheAskedSize) {
    ASSERT_TRUE(platform::OpenFullscreenScreen(320, 240, "test"));
    platform::CreateSprite(1, 320, 240);
    platform::DisplaySprite(1, 0, 0);
    ASSERT_EQ(platform::GrabScreen(2), 2);
    EXPECT_EQ(platform::SpriteWidth(2), 320);
    EXPECT_EQ(platform::SpriteHeight(2), 240);
}

}  // namespace
