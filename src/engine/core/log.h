#pragma once
// Engine log: information, warning and error lines to standard error, an optional file,
// and any number of extra sinks (tests capture lines with LogCapture).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Also append every line to this file (empty path closes it). False when it cannot be opened
// (or is not a regular file), with the reason in error. A file that stops taking lines (a
// full disk) is closed after one line on standard error.
bool SetFile(const std::string& path, std::string* error = nullptr);
// Standard error output can be silenced (tests keep their output readable).
void SetConsole(bool enabled);

// Text from outside (a host, an address, a data file) as it may be quoted in a line: control
// characters shown as '?', and at most maxBytes of it, the cut marked with the full length.
std::string Shown(std::string_view text, size_t maxBytes = 200);

using Sink = std::function<void(LogLevel, const std::string&)>;
int AddSink(Sink sink);
void RemoveSink(int id);
} // namespace Log

// Collects every line written while it lives.
class LogCapture {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& lines() const { return lines_; }
    // Number of lines of this level containing the text.
    int Count(LogLevel level, std::string_view contains = {}) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_ = -1;
    bool silenced_ = false;
};

} // namespace eng
