#pragma once
// A host over a pair of file descriptors (standard output and input by default), so that an
// outside shell can embed the game: each call is written as a line "call <method>", and lines
// "send <object> <method> [argument]" are read without blocking once per frame. The protocol
// is described in docs/HOST_PROTOCOL.md. A bad line is answered by one warning and ignored.
#include <string>

#include "engine/platform/host.h"

namespace eng {

class PipeHost : public Host {
public:
    explicit PipeHost(int readFd = 0, int writeFd = 1);

    void CallHost(const std::string& method) override;
    void Tick(float realSeconds) override;

    // One line without its end; public for tests.
    void HandleLine(const std::string& line);

private:
    int readFd_, writeFd_;
    std::string pending_; // a line not yet complete
    bool closed_ = false;
    bool dropping_ = false; // inside an over-long line
};

} // namespace eng
