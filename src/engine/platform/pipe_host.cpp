#include "engine/platform/pipe_host.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "engine/core/log.h"

namespace eng {

namespace {
// Longer lines are not messages anyone means to send; they are dropped, not buffered.
constexpr size_t kMaxLine = 64 * 1024;
// Read no further ahead than this: the rest waits in the pipe, where the host sees it.
constexpr size_t kReadAhead = 64 * 1024;

bool Ready(int fd, short events) {
    for (;;) {
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, 0);
        if (r < 0 && errno == EINTR) continue;
        // An error or a descriptor that is not open counts as ready: the call then fails.
        return fd < 0 || (r > 0 && (p.revents & (events | POLLHUP | POLLERR | POLLNVAL)));
    }
}
} // namespace

PipeHost::PipeHost(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {
    // A host that has gone away must not take the game with it: writing to a closed pipe
    // then fails with an error, which CallHost reports, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void PipeHost::CallHost(const std::string& method) {
    if (method.empty() || method.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Warning("Pipe host: not a method name: '" + Log::Shown(method) + "'");
        return;
    }
    std::string line = "call " + method + "\n";
    if (queuedBytes() + line.size() > kMaxQueuedBytes) {
        if (!warnedFull_)
            Log::Warning("Pipe host: the host is not reading; dropped the call " + Log::Shown(method) +
                         " (and any more until it catches up)");
        warnedFull_ = true;
        return;
    }
    outgoing_ += line;
    if (!Flush()) Log::Warning("Pipe host: cannot write the call " + Log::Shown(method));
}

bool PipeHost::Flush() {
    bool failed = false;
    while (sent_ < outgoing_.size()) {
        // A pipe that polls writable takes PIPE_BUF bytes without blocking.
        if (!Ready(writeFd_, POLLOUT)) break;
        size_t chunk = std::min<size_t>(outgoing_.size() - sent_, PIPE_BUF);
        ssize_t n = ::write(writeFd_, outgoing_.data() + sent_, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            failed = true;
            break;
        }
        sent_ += size_t(n);
    }
    if (failed || sent_ == outgoing_.size()) {
        outgoing_.clear();
        sent_ = 0;
        warnedFull_ = false;
    } else if (sent_ > kMaxQueuedBytes / 2) {
        outgoing_.erase(0, sent_);
        sent_ = 0;
    }
    return !failed;
}

int PipeHost::HandleInput(int budget) {
    while (budget > 0 && inputPos_ < input_.size()) {
        char c = input_[inputPos_++];
        if (c == '\n') {
            if (!dropping_) {
                HandleLine(pending_);
                --budget;
            }
            pending_.clear();
            dropping_ = false;
        } else if (!dropping_) {
            pending_ += c;
            if (pending_.size() > kMaxLine) {
                badLines_.Warning("Pipe host: ignored a line longer than 64 KiB");
                pending_.clear();
                dropping_ = true;
            }
        }
    }
    if (inputPos_ == input_.size()) {
        input_.clear();
        inputPos_ = 0;
    }
    return budget;
}

void PipeHost::Tick(float) {
    if (!Flush()) Log::Warning("Pipe host: cannot write the queued calls to the host");
    int budget = HandleInput(kLinesPerTick);
    while (budget > 0 && !eof_ && readFd_ >= 0 && input_.size() < kReadAhead) {
        if (!Ready(readFd_, POLLIN)) break;
        char buf[4096];
        ssize_t n = ::read(readFd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            eof_ = true;
            break;
        }
        input_.append(buf, size_t(n));
        budget = HandleInput(budget);
    }
    if (eof_ && !closed_ && input_.empty()) {
        // A last line without its end is still a line the host sent.
        if (!pending_.empty() && !dropping_) HandleLine(pending_);
        pending_.clear();
        closed_ = true;
        Log::Info("Pipe host: the host closed its end");
    }
}

void PipeHost::HandleLine(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    auto bad = [&] {
        badLines_.Warning("Pipe host: ignored the line '" + Log::Shown(line) +
                     "' (expected: send <object> <method> [argument])");
    };
    if (line.compare(0, 5, "send ") != 0) return bad();
    size_t objStart = 5;
    size_t objEnd = line.find(' ', objStart);
    if (objEnd == std::string::npos || objEnd == objStart) return bad();
    size_t methodStart = objEnd + 1;
    size_t methodEnd = line.find(' ', methodStart);
    std::string method = line.substr(methodStart, methodEnd == std::string::npos ? std::string::npos
                                                                                  : methodEnd - methodStart);
    if (method.empty()) return bad();
    std::optional<std::string> argument;
    if (methodEnd != std::string::npos) argument = line.substr(methodEnd + 1);
    Send(line.substr(objStart, objEnd - objStart), method, argument);
}

} // namespace eng
