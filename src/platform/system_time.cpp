// The millisecond clock (which tests can pin), sleeping, the local date with the game's
// format tokens, and the shuffle used for dealing.
#include <time.h>

#include <atomic>
#include <cerrno>
#include <random>

#include "platform/system.h"
#include "platform/testing.h"

namespace platform {

namespace {

// A pinned clock for tests; negative means the real clock runs.
std::atomic<int64_t> pinnedClock{-1};

std::mt19937_64& ShuffleGenerator() {
    // Seeded once per run from the system's entropy, so no two runs deal alike.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

int64_t ElapsedMilliseconds() {
    int64_t pinned = pinnedClock.load(std::memory_order_relaxed);
    if (pinned >= 0) return pinned;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SetClockForTests(int64_t milliseconds) {
    pinnedClock.store(milliseconds < 0 ? -1 : milliseconds, std::memory_order_relaxed);
}

void Delay(int milliseconds) {
    if (milliseconds <= 0) return;
    struct timespec left {
        milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L
    };
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int64_t LocalDateNow() {
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local)) return static_cast<int64_t>(now);
    // The local wall-clock time counted as if it were UTC, so formatting needs no zone.
    return static_cast<int64_t>(now) + local.tm_gmtoff;
}

std::string FormatDate(std::string_view mask, int64_t date) {
    time_t seconds = static_cast<time_t>(date);
    struct tm parts;
    if (!gmtime_r(&seconds, &parts)) return std::string(mask);
    std::string out;
    out.reserve(mask.size() + 8);
    size_t i = 0;
    while (i < mask.size()) {
        std::string_view rest = mask.substr(i);
        if (rest.starts_with("%yyyy")) {
            out += std::to_string(parts.tm_year + 1900);
            i += 5;
        } else if (rest.starts_with("%yy")) {
            AppendTwoDigits(out, (parts.tm_year + 1900) % 100);
            i += 3;
        } else if (rest.starts_with("%mm")) {
            AppendTwoDigits(out, parts.tm_mon + 1);
            i += 3;
        } else if (rest.starts_with("%dd")) {
            AppendTwoDigits(out, parts.tm_mday);
            i += 3;
        } else if (rest.starts_with("%hh")) {
            AppendTwoDigits(out, parts.tm_hour);
            i += 3;
        } else if (rest.starts_with("%ii")) {
            AppendTwoDigits(out, parts.tm_min);
            i += 3;
        } else if (rest.starts_with("%ss")) {
            AppendTwoDigits(out, parts.tm_sec);
            i += 3;
        } else {
            out += mask[i++];
        }
    }
    return out;
}

void ShuffleInts(int32_t* values, int count) {
    if (!values || count < 2) return;
    std::mt19937_64& generator = ShuffleGenerator();
    for (int i = 1; i < count; ++i) {
        std::uniform_int_distribution<int> pick(0, i);
        int j = pick(generator);
        if (j != i) std::swap(values[i], values[j]);
    }
}

namespace testing {
void SeedShuffle(uint64_t seed) {
    ShuffleGenerator().seed(seed);
}
}  // namespace testing

}  // namespace platform
