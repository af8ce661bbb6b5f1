#pragma once
// The host in a browser page: calls go to the page's script, which simulates the phone's host
// (reward video, interstitial, haptics) and answers with messages through ricochet_host_send.
#include "engine/platform/host.h"

namespace eng {

class WebHost : public Host {
public:
    WebHost();
    ~WebHost() override;
    void CallHost(const std::string& method) override;

    // The host the page's messages go to; null when none is installed.
    static WebHost* Current();
};

} // namespace eng
