// The play clock driven by scripted reports from the in-game menu and the window, with a
// clock the test moves by hand; and the play time as the player reads it.
#include "game/play_clock.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "scripted_board.h"

namespace {

using namespace rules_test;

// What the shell tells the clock, by the same names the shell gives its events.
enum class Report {
    Deal,  // a new game, also a restart
    MenuOpen,
    MenuResume,
    Deactivated,
    Minimised,
    Restored,
    Activated,
    Check,  // no report: the play time at this moment must be `playTime`
};

void Send(Report report, int64_t now) {
    switch (report) {
        case Report::Deal:
            Deal(now);
            break;
        case Report::MenuOpen:
            MarkPause(now, PauseMenu);
            break;
        case Report::MenuResume:
            ResumeClock(now, PauseMenu);
            break;
        case Report::Deactivated:
        case Report::Minimised:
            MarkPause(now, PauseWindow);
            break;
        case Report::Restored:
        case Report::Activated:
            ResumeClock(now, PauseWindow);
            break;
        case Report::Check:
            break;
    }
}

bool AwayReport(Report report) {
    return report == Report::Deactivated || report == Report::Minimised;
}

struct Step {
    int64_t at;
    Report report;
    int64_t playTime = 0;
};

struct ClockCase {
    const char* what;
    std::vector<Step> steps;
};

TEST(PlayClock, ScriptedPauses) {
    using enum Report;
    const ClockCase cases[] = {
        {"ten seconds in the in-game menu add nothing",
         {{1000, Deal},
          {6000, Check, 5000},
          {6000, MenuOpen},
          {11000, Check, 5000},
          {16000, MenuResume},
          {20000, Check, 9000}}},
        {"a second menu report does not move the pause's start",
         {{0, Deal}, {2000, MenuOpen}, {4000, MenuOpen}, {8000, MenuResume}, {10000, Check, 4000}}},
        {"deactivated inside the menu, activated, then resumed: the menu time, once",
         {{0, Deal},
          {2000, MenuOpen},
          {3000, Deactivated},
          {7000, Activated},
          {9000, Check, 2000},
          {12000, MenuResume},
          {15000, Check, 5000}}},
        {"the menu resumed while minimised: the clock waits for the window",
         {{0, Deal},
          {2000, MenuOpen},
          {3000, Minimised},
          {5000, MenuResume},
          {7000, Check, 2000},
          {9000, Restored},
          {10000, Check, 3000}}},
        // In full screen the player can look away (another monitor, another console) and the
        // window is never told: with no report, that time is play.
        {"full screen, left without a report", {{0, Deal}, {60000, Check, 60000}}},
        {"a restart starts the clock afresh",
         {{0, Deal}, {2000, Deactivated}, {4000, Activated}, {9000, Deal}, {12000, Check, 3000}}},
        {"a restart from the in-game menu runs at once",
         {{0, Deal}, {2000, MenuOpen}, {5000, Deal}, {8000, Check, 3000}}},
        {"a restart while the window is away waits for it",
         {{0, Deal},
          {2000, Minimised},
          {5000, Deal},
          {7000, Check, 0},
          {9000, Restored},
          {10000, Check, 1000}}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBoard();
        for (const Step& step : c.steps) {
            Send(step.report, step.at);
            if (step.report == Check) {
                EXPECT_EQ(PlayTime(step.at), step.playTime) << "at " << step.at;
            }
        }
    }
}

// The window is away from its first away report (deactivated or minimised) to its first
// report of coming back (restored or activated); "once" means each such span leaves the play
// time exactly one time: a further away report inside the span neither starts a second pause
// nor moves the first one's start, and a back report while the window is back ends nothing.
// Each of the 24 orders plays three rounds; the second round sends every report twice.
TEST(PlayClock, WindowReportsInAnyOrderLeaveEachAbsenceOutOnce) {
    Report order[] = {Report::Deactivated, Report::Minimised, Report::Restored, Report::Activated};
    int orders = 0;
    do {
        ++orders;
        SCOPED_TRACE(testing::Message() << "order " << orders);
        ResetBoard();
        const int64_t start = 1000;
        int64_t now = start;
        Deal(now);
        bool away = false;
        int64_t awayTime = 0;
        int step = 0;
        auto wait = [&](int64_t ms) {
            now += ms;
            if (away) awayTime += ms;
        };
        for (int round = 0; round < 3; ++round) {
            for (Report report : order) {
                for (int copy = 0; copy < (round == 1 ? 2 : 1); ++copy) {
                    const int64_t gap = 400 + 300 * (step++ % 7);
                    wait(gap / 2);
                    EXPECT_EQ(PlayTime(now), now - start - awayTime) << "round " << round;
                    wait(gap - gap / 2);
                    Send(report, now);
                    away = AwayReport(report);
                    EXPECT_EQ(PlayTime(now), now - start - awayTime) << "round " << round;
                }
            }
        }
        wait(5000);
        EXPECT_EQ(PlayTime(now), now - start - awayTime);
    } while (std::next_permutation(std::begin(order), std::end(order)));
    EXPECT_EQ(orders, 24);
}

struct TimeTextCase {
    int64_t milliseconds;
    const char* text;
};

TEST(FormatPlayTime, MinutesAndSecondsInTwoCharactersEach) {
    const TimeTextCase cases[] = {
        {0, "00:00"},
        {59999, "00:59"},
        {60000, "01:00"},
        {83999, "01:23"},
        {3599999, "59:59"},
        {5999999, "99:59"},
        // Three-digit minutes keep their first two digits.
        {100 * 60000, "10:00"},
        {123 * 60000 + 4000, "12:04"},
    };
    for (const TimeTextCase& c : cases)
        EXPECT_EQ(FormatPlayTime(c.milliseconds), c.text) << c.milliseconds << " ms";
}

}  // namespace
