/*
 * Keeps a duration normalised by passing each unit's carry upwards: SetMilliseconds feeds
 * SetSeconds, which feeds SetMinutes, which feeds AddHours. Each setter replaces its own unit but
 * adds to the larger ones, so constructors and subtraction depend on call order.
 */
#include "framework/helpers/clock_time.h"

#include <algorithm>

namespace Zeph::Utilities {

namespace {
struct Split {
    int32_t rest;  // 0 .. n-1
    int64_t carry; // floor(v / n)
};

Split FloorSplit(int64_t v, int64_t n) {
    int64_t q = v / n, r = v % n;
    // Division truncates toward zero, so a negative remainder borrows one: -16 by 1000 starts as 0
    // rest -16 and becomes carry -1, rest 984.
    if (r < 0) {
        r += n;
        --q;
    }
    return {int32_t(r), q};
}

int32_t Saturate32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
} // namespace

ClockTime::ClockTime(int32_t hour, int32_t min, int32_t second, int32_t milliSecond) : hours(hour) {
    // Larger units go first; setting minutes after seconds would overwrite the carry the seconds
    // had added.
    SetMinutes(min);
    SetSeconds(second);
    SetMilliseconds(milliSecond);
}

// Keeps only the low 32 bits read as signed, so 4294967301 (2^32 + 5) becomes 5 ms.
ClockTime::ClockTime(int64_t milliSecond) { SetMilliseconds(int32_t(uint32_t(uint64_t(milliSecond)))); }

// Hours take carries saturated instead of wrapping past the 32-bit range.
void ClockTime::AddHours(int64_t carry) { hours = Saturate32(int64_t(hours) + carry); }

void ClockTime::SetMinutes(int32_t value) {
    Split s = FloorSplit(value, 60);
    minutes = s.rest;
    AddHours(s.carry);
}

void ClockTime::SetSeconds(int32_t value) {
    Split s = FloorSplit(value, 60);
    seconds = s.rest;
    // minutes is in 0..59 and the carry is within +-35791394, so this stays in 32 bits.
    SetMinutes(int32_t(minutes + s.carry));
}

void ClockTime::SetMilliseconds(int32_t value) {
    Split s = FloorSplit(value, 1000);
    milliseconds = s.rest;
    // The carry is at most 2147484 in size, so adding seconds stays within 32 bits.
    SetSeconds(int32_t(seconds + s.carry));
}

int64_t ClockTime::TimeToMilliSecond() const {
    return ((int64_t(hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

int32_t ClockTime::TimeToSeconds() const { return Saturate32(int64_t(hours) * 3600 + minutes * 60 + seconds); }

std::string ClockTime::ToString() const {
    return "[ClockTime: Hour=" + std::to_string(hours) + ", Minute=" + std::to_string(minutes) +
           ", Second=" + std::to_string(seconds) + ", MilliSecond=" + std::to_string(milliseconds) + "]";
}

ClockTime operator-(const ClockTime& time, const ClockTime& time2) {
    ClockTime result(time);
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    result.AddHours(-int64_t(time2.hours));
    result.SetMinutes(result.minutes - time2.minutes);
    result.SetSeconds(result.seconds - time2.seconds);
    // One hour minus 1 ms reaches here with -1, which becomes 999 and borrows through seconds and
    // minutes to give 0 h 59 min 59 s 999 ms.
    result.SetMilliseconds(result.milliseconds - time2.milliseconds);
    return result;
}

ClockTime operator-(const ClockTime& time, int32_t milliSecond) { return time - ClockTime(int64_t(milliSecond)); }

ClockTime operator-(const ClockTime& time, int64_t milliSecond) { return time - ClockTime(milliSecond); }

} // namespace Zeph::Utilities
