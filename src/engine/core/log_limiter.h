#pragma once
// Keeps one kind of warning from flooding the log when an outside party repeats it (a host
// sending bad lines every frame): the first few are written as they come, then one line per
// period says how many more were held back and quotes the latest. After a quiet period the
// next warning is written again at once.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class LogLimiter {
public:
    // clock: seconds; by default the engine's unscaled clock, so a headless run's log is the
    // same from run to run.
    explicit LogLimiter(std::string what, int burst = 8, double period = 1.0, std::function<double()> clock = {});
    ~LogLimiter();
    LogLimiter(const LogLimiter&) = delete;
    LogLimiter& operator=(const LogLimiter&) = delete;

    void Warning(std::string_view text);
    // Writes the count held back so far, if any.
    void Flush();

private:
    double Now() const;
    std::string what_;
    int burst_;
    double period_;
    std::function<double()> clock_;
    int shown_ = 0;          // written in the current burst
    long long heldBack_ = 0; // counted since since_
    double since_ = 0;
    double last_ = -1e300;   // the last warning of this kind
    std::string latest_;
};

} // namespace eng
