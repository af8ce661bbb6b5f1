/*
 * Lets a burst of warnings through, then counts the rest and keeps only the latest text. It has no
 * timer: a held-back count is written by a later Warning, by Flush or by the destructor.
 */
#include "engine/core/log_limiter.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

LogLimiter::LogLimiter(std::string what, int burst, double period, std::function<double()> clock)
    : what_(std::move(what)), burst_(burst), period_(period), clock_(std::move(clock)) {}

LogLimiter::~LogLimiter() { Flush(); }

double LogLimiter::Now() const { return clock_ ? clock_() : Time::unscaledTime(); }

void LogLimiter::Flush() {
    if (heldBack_ == 0) return;
    Log::Warning(what_ + ": " + std::to_string(heldBack_) + " more warnings like these were held back; the latest: " +
                 latest_);
    heldBack_ = 0;
    since_ = Now();
}

void LogLimiter::Warning(std::string_view text) {
    double now = Now();
    // A clock that went back (a new session in one process) starts afresh.
    if (now < last_) {
        Flush();
        shown_ = 0;
    }
    if (heldBack_ > 0 && now - since_ >= period_) Flush();
    // Only a gap of a full period restores the burst. Under a steady stream shown_ stays at
    // burst_, so after each summary the current warning is held back and starts the next count.
    if (heldBack_ == 0 && now - last_ >= period_) shown_ = 0;
    last_ = now;
    if (shown_ < burst_) {
        ++shown_;
        Log::Warning(text);
        return;
    }
    if (heldBack_ == 0) since_ = now;
    ++heldBack_;
    latest_ = std::string(text);
}

} // namespace eng
