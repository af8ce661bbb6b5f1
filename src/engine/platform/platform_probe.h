#pragma once
// A sandbox component that exercises the host bridge: on its first frame it asks the host to
// initialise advertising, and it logs every host message it receives, so a run (or a test
// driving the pipe host) can see the answers. Put it on the object the host addresses.
#include <string>

#include "engine/core/component.h"

namespace eng {

class PlatformProbe : public Component {
public:
    void Start() override;

    void AdCached(const std::string& arg);
    void RewardVideoCallback(const std::string& arg);
    void Products(const std::string& arg);
    void Transaction(const std::string& arg);
    void HideLoading();

    const std::string& lastAnswer() const { return lastAnswer_; }

    template <class R> static void Reflect(R& r) {
        r.Method("AdCached", &PlatformProbe::AdCached);
        r.Method("RewardVideoCallback", &PlatformProbe::RewardVideoCallback);
        r.Method("Products", &PlatformProbe::Products);
        r.Method("Transaction", &PlatformProbe::Transaction);
        r.Method("HideLoading", &PlatformProbe::HideLoading);
    }

private:
    void Heard(const std::string& what);
    std::string lastAnswer_;
};

} // namespace eng
