#include "engine/platform/analytics.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace eng {

namespace {
// Labels and ids come from game data and hosts; bytes that are not UTF-8 are written as
// replacement characters rather than failing the record.
std::string Text(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
} // namespace

Analytics::Analytics(std::string path) : path_(std::move(path)) {}

void Analytics::Start(const std::string& appKey, const std::string& channel) {
    started_ = true;
    Write(Text(nlohmann::json{{"type", "start"}, {"channel", channel}, {"keyGiven", !appKey.empty()}}));
}

void Analytics::Event(const std::string& name, const std::string& label) {
    if (!started_ && !warnedNotStarted_) {
        Log::Warning("Analytics: event '" + name + "' before the service was started; recorded anyway");
        warnedNotStarted_ = true;
    }
    nlohmann::json j{{"type", "event"}, {"event", name}};
    if (!label.empty()) j["label"] = label;
    Write(Text(j));
}

void Analytics::SetUserLevel(int level) { Write(Text(nlohmann::json{{"type", "userLevel"}, {"level", level}})); }

void Analytics::ProfileSignIn(const std::string& userId, const std::string& provider) {
    nlohmann::json j{{"type", "signIn"}, {"user", userId}};
    if (!provider.empty()) j["provider"] = provider;
    Write(Text(j));
}

void Analytics::ProfileSignOff() { Write(Text(nlohmann::json{{"type", "signOff"}})); }

void Analytics::Write(const std::string& record) {
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // The time first, so that the file reads in order.
    std::string line = "{\"time\":" + std::to_string(now) + "," + record.substr(1);
    if (logEnabled_) Log::Info("Analytics: " + record);
    if (path_.empty()) {
        // Memory is the only record here; the oldest go first so a long run stays flat.
        if (lines_.size() >= kMemoryLines) lines_.pop_front();
        lines_.push_back(std::move(line));
        return;
    }
    // Nothing written is kept: a long session must not grow with its records.
    std::string error;
    bool written = false;
    if (std::FILE* f = RegularFile::OpenForWriting(path_, true, error)) {
        line += '\n';
        written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
        if (std::fclose(f) != 0) written = false;
    }
    if (written) {
        if (failing_) Log::Info("Analytics: writing '" + path_ + "' again; " + std::to_string(lost_) + " records were lost");
        failing_ = false;
        lost_ = 0;
        return;
    }
    ++lost_;
    if (!failing_)
        Log::Warning("Analytics: cannot write '" + path_ + "'" + (error.empty() ? "" : " (" + error + ")") +
                     "; records are dropped until it can be written");
    failing_ = true;
}

} // namespace eng
