/*
 * Sends each log line to standard error, to an optional file and to every registered sink, all
 * through one process-wide state that the functions here share. Info, Warning and Error lead into
 * Write, which formats the level for the first two outputs but hands sinks the level and the bare
 * text. LogCapture is built on AddSink and RemoveSink and mutes the console while it lives.
 */
#include "engine/core/log.h"

#include "engine/core/regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>

namespace eng {

namespace {
struct LogState {
    FILE* file = nullptr;
    std::string path;
    bool console = true;
    // A count, not a flag, so that nested silent captures work: the console speaks again when the
    // last of them is gone.
    int consoleMutes = 0;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    // Built on first use, so a line logged during static initialisation already finds its state.
    static LogState s;
    return s;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

namespace Log {

// With the three bytes of "aé" and maxBytes 2, the cut would fall inside the é, so n steps back to
// 1 and the result is "a... (3 bytes)".
std::string Shown(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t n = std::min(text.size(), maxBytes);
    // Never end inside a UTF-8 sequence: step back over continuation bytes.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    out.reserve(n + 32);
    // The bytes are read as unsigned: where char is signed, UTF-8 bytes would be negative and turn
    // into '?'.
    for (unsigned char c : text.substr(0, n)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    if (n < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::string line(text);
    if (s.console && s.consoleMutes == 0)
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    if (s.file) {
        bool written = std::fprintf(s.file, "[%s] %s\n", LogLevelName(level), line.c_str()) >= 0;
        // Flushed per line, as a full disk may show only when the buffer is written out.
        if (std::fflush(s.file) != 0 || !written) {
            // Said where it can still be seen, once: a log that silently stops misleads.
            std::fprintf(stderr, "[error] the log file '%s' cannot be written (%s); no more lines go to it\n",
                         s.path.c_str(), std::strerror(errno));
            std::fclose(s.file);
            s.file = nullptr;
        }
    }
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    // Runs in id order over the copy, so a sink removed by an earlier one still gets this line,
    // and one added now starts with the next.
    for (auto& [id, sink] : sinks) sink(level, line);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

bool SetFile(const std::string& path, std::string* error) {
    auto& s = State();
    // The old file closes before the new one is tried, so a failed call leaves file logging off.
    if (s.file) { std::fclose(s.file); s.file = nullptr; }
    s.path = path;
    if (path.empty()) return true;
    // Sending the log nowhere is a plain wish; any other device is refused.
    struct stat given, null;
    // Compares device numbers, not names, so a link to the null device counts too.
    if (::stat(path.c_str(), &given) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(given.st_mode) &&
        given.st_rdev == null.st_rdev) {
        s.file = std::fopen("/dev/null", "a");
        if (!s.file && error) *error = "cannot open '/dev/null'";
        return s.file != nullptr;
    }
    std::string why;
    s.file = RegularFile::OpenForWriting(path, true, why);
    if (!s.file && error) *error = why;
    return s.file != nullptr;
}

void SetConsole(bool enabled) { State().console = enabled; }

int AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void RemoveSink(int id) { State().sinks.erase(id); }

} // namespace Log

LogCapture::LogCapture(bool silenceConsole) : silenced_(silenceConsole) {
    if (silenced_) State().consoleMutes++;
    // The sink keeps this object's address, so a capture must stay where it was built.
    sink_ = Log::AddSink([this](LogLevel l, const std::string& t) { lines_.push_back({l, t}); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    if (silenced_) State().consoleMutes--;
}

int LogCapture::Count(LogLevel level, std::string_view contains) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text.find(contains) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace eng
