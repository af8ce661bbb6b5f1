#pragma once
// The analytics event service: start with an application key and a channel, events with a
// label, the user's level, profile sign-in and sign-off, a log switch. Each record is one
// JSON line; the desktop appends them to analytics.jsonl in the user's data folder, tests
// keep them in memory. Keys are never written anywhere: the record of a start only says
// whether a key was given.
#include <string>
#include <cstddef>
#include <deque>

namespace eng {

class Analytics {
public:
    // path: the file to append to; empty keeps the latest kMemoryLines lines in memory only.
    explicit Analytics(std::string path = {});

    void Start(const std::string& appKey, const std::string& channel);
    void Event(const std::string& name, const std::string& label = {});
    void SetUserLevel(int level);
    void ProfileSignIn(const std::string& userId, const std::string& provider = {});
    void ProfileSignOff();
    void SetLogEnabled(bool enabled) { logEnabled_ = enabled; }
    // Accepted for the game's calls; the local file is plain text either way.
    void SetLogEncrypted(bool encrypted) { encrypted_ = encrypted; }

    bool started() const { return started_; }
    static constexpr std::size_t kMemoryLines = 4096;
    // The lines kept in memory: only when there is no file.
    const std::deque<std::string>& lines() const { return lines_; }
    const std::string& path() const { return path_; }

private:
    void Write(const std::string& line);
    std::string path_;
    std::deque<std::string> lines_;
    bool started_ = false;
    bool logEnabled_ = false;
    bool encrypted_ = false;
    bool warnedNotStarted_ = false;
    bool failing_ = false; // the last write failed; warned once until one succeeds
    long long lost_ = 0;
};

} // namespace eng
