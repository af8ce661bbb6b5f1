#pragma once
// A host over a pair of file descriptors (standard output and input by default), so that an
// outside shell can embed the game: each call is written as a line "call <method>", and lines
// "send <object> <method> [argument]" are read without blocking once per frame. The protocol
// is described in docs/HOST_PROTOCOL.md. A bad line is ignored with a warning; past the first few in a second, a count a second.
//
// Nothing here waits for the host: calls the host has not read yet are queued (and dropped
// with a warning past a bound), and at most a budget of lines is handled per frame, the rest
// on the next frames.
#include <cstddef>
#include <string>

#include "engine/core/log_limiter.h"
#include "engine/platform/host.h"

namespace eng {

class PipeHost : public Host {
public:
    explicit PipeHost(int readFd = 0, int writeFd = 1);

    // Unread calls kept for a slow host; a call past this is dropped.
    static constexpr size_t kMaxQueuedBytes = 1 << 20;
    // Lines handled per frame.
    static constexpr int kLinesPerTick = 256;

    void CallHost(const std::string& method) override;
    void Tick(float realSeconds) override;

    // One line without its end; public for tests.
    void HandleLine(const std::string& line);
    size_t queuedBytes() const { return outgoing_.size() - sent_; }

private:
    // Writes what the host can take now; never waits. False when the host cannot be
    // written at all (the queue is then dropped).
    bool Flush();
    // Handles complete lines from the bytes read so far, up to budget; returns lines left.
    int HandleInput(int budget);

    int readFd_, writeFd_;
    std::string outgoing_;
    size_t sent_ = 0;          // bytes of outgoing_ already written
    bool warnedFull_ = false;  // one warning per stall
    std::string input_;        // bytes read but not yet handled
    size_t inputPos_ = 0;
    std::string pending_;      // a line not yet complete
    bool eof_ = false;         // the host closed its end; input_ may still hold lines
    bool closed_ = false;
    bool dropping_ = false;    // inside an over-long line
    // Bad lines are the host's fault and may come hundreds a frame: a few, then a count.
    LogLimiter badLines_{"Pipe host"};
};

} // namespace eng
