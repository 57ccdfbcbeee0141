// The millisecond clock (which tests can pin), sleeping, the game's date format tokens,
// and the shuffle used for dealing. The local date itself is the system's (LocalDateNow).
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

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

struct DateParts {
    int64_t year;
    int month, day, hour, minute, second;
};

// Seconds since 1970 as a date of the proleptic Gregorian calendar, counted in days from
// 1 March of year 0 so that the leap day ends each 400-year era (no calendar of the C
// library: Windows has no gmtime_r, and this needs no time zone).
DateParts DatePartsOf(int64_t date) {
    constexpr int64_t kDay = 86400;
    int64_t days = date / kDay;
    int64_t seconds = date % kDay;
    if (seconds < 0) {
        seconds += kDay;
        --days;
    }
    days += 719468;  // 1970-01-01 from 0000-03-01
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 is March
    DateParts parts{};
    parts.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    parts.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    parts.year = yearOfEra + era * 400 + (parts.month <= 2 ? 1 : 0);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

}  // namespace

int64_t ElapsedMilliseconds() {
    int64_t pinned = pinnedClock.load(std::memory_order_relaxed);
    if (pinned >= 0) return pinned;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void SetClockForTests(int64_t milliseconds) {
    pinnedClock.store(milliseconds < 0 ? -1 : milliseconds, std::memory_order_relaxed);
}

void Delay(int milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string FormatDate(std::string_view mask, int64_t date) {
    const DateParts parts = DatePartsOf(date);
    std::string out;
    out.reserve(mask.size() + 8);
    size_t i = 0;
    while (i < mask.size()) {
        std::string_view rest = mask.substr(i);
        if (rest.starts_with("%yyyy")) {
            out += std::to_string(parts.year);
            i += 5;
        } else if (rest.starts_with("%yy")) {
            AppendTwoDigits(out, static_cast<int>(parts.year % 100));
            i += 3;
        } else if (rest.starts_with("%mm")) {
            AppendTwoDigits(out, parts.month);
            i += 3;
        } else if (rest.starts_with("%dd")) {
            AppendTwoDigits(out, parts.day);
            i += 3;
        } else if (rest.starts_with("%hh")) {
            AppendTwoDigits(out, parts.hour);
            i += 3;
        } else if (rest.starts_with("%ii")) {
            AppendTwoDigits(out, parts.minute);
            i += 3;
        } else if (rest.starts_with("%ss")) {
            AppendTwoDigits(out, parts.second);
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
