#include "engine/platform/pipe_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "engine/core/log.h"

namespace eng {

namespace {
// Longer lines are not messages anyone means to send; they are dropped, not buffered.
constexpr size_t kMaxLine = 64 * 1024;
} // namespace

PipeHost::PipeHost(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {
    // A host that has gone away must not take the game with it: writing to a closed pipe
    // then fails with an error, which CallHost reports, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void PipeHost::CallHost(const std::string& method) {
    if (method.empty() || method.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Warning("Pipe host: not a method name: '" + method + "'");
        return;
    }
    std::string line = "call " + method + "\n";
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(writeFd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Warning("Pipe host: cannot write the call " + method);
            return;
        }
        done += size_t(n);
    }
}

void PipeHost::Tick(float) {
    while (!closed_) {
        pollfd p{readFd_, POLLIN, 0};
        int r = ::poll(&p, 1, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
        char buf[4096];
        ssize_t n = ::read(readFd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed_ = true;
            Log::Info("Pipe host: the host closed its end");
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            char c = buf[i];
            if (c == '\n') {
                if (!dropping_) HandleLine(pending_);
                pending_.clear();
                dropping_ = false;
            } else if (!dropping_) {
                pending_ += c;
                if (pending_.size() > kMaxLine) {
                    Log::Warning("Pipe host: ignored a line longer than 64 KiB");
                    pending_.clear();
                    dropping_ = true;
                }
            }
        }
    }
}

void PipeHost::HandleLine(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    auto bad = [&] {
        Log::Warning("Pipe host: ignored the line '" + line + "' (expected: send <object> <method> [argument])");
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
