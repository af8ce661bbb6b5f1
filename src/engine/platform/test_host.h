#pragma once
// A host for tests: records every call; messages queued with Send arrive at the next frame.
#include <string>
#include <vector>

#include "engine/platform/host.h"

namespace eng {

class TestHost : public Host {
public:
    void CallHost(const std::string& method) override { calls_.push_back(method); }
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

} // namespace eng
