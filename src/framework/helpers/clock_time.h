#pragma once
// Hours, minutes, seconds and milliseconds of a duration, kept normalised: minutes and
// seconds in 0..59, milliseconds in 0..999, every overflow or borrow carried into the next
// larger unit by floor division. Hours are unbounded and go negative below zero, so
// 0 s 10 ms minus 16 ms is -1 h 59 min 59 s 994 ms.
#include <cstdint>
#include <string>

namespace Zeph::Utilities {

class ClockTime {
public:
    ClockTime() = default;
    // hours = hour, then min, second and milliSecond normalised and carried upwards in turn.
    ClockTime(int32_t hour, int32_t min, int32_t second, int32_t milliSecond);
    // From a count of milliseconds (its low 32 bits).
    explicit ClockTime(int64_t milliSecond);
    ClockTime(const ClockTime&) = default;
    ClockTime& operator=(const ClockTime&) = default;

    static ClockTime ZeroTime() { return {}; }

    int32_t Hours() const { return hours; }
    int32_t Minutes() const { return minutes; }
    int32_t Seconds() const { return seconds; }
    int32_t Milliseconds() const { return milliseconds; }

    // Replaces hours only.
    void SetHours(int32_t value) { hours = value; }
    // The unit becomes value mod its size; floor(value / size) is added to the next unit,
    // which is normalised in turn.
    void SetMinutes(int32_t value);
    void SetSeconds(int32_t value);
    void SetMilliseconds(int32_t value);

    // Totals. Computed in 64 bits, so times beyond the 32-bit range stay exact;
    // TimeToSeconds saturates at the 32-bit limits.
    int64_t TimeToMilliSecond() const;
    int32_t TimeToSeconds() const;
    bool IsTimeOver() const { return TimeToMilliSecond() <= 0; }

    // "[ClockTime: Hour=h, Minute=m, Second=s, MilliSecond=ms]"
    std::string ToString() const;

    bool operator==(const ClockTime&) const = default;

    // A copy of time minus the other, unit by unit from hours down, each normalised upwards.
    friend ClockTime operator-(const ClockTime& time, const ClockTime& time2);
    friend ClockTime operator-(const ClockTime& time, int32_t milliSecond);
    friend ClockTime operator-(const ClockTime& time, int64_t milliSecond);

private:
    void AddHours(int64_t carry);

    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;
};

} // namespace Zeph::Utilities

namespace Zeph {
using Utilities::ClockTime;
} // namespace Zeph
