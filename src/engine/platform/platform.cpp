/*
 * Keeps one process-wide set of platform services and hands out references to whatever it
 * currently holds. The set is built on first use with test defaults, so a getter works before
 * anything is installed. Installing a service destroys the one it replaces, so a reference or
 * pointer obtained earlier must not be used after that or after Reset.
 */
#include "engine/platform/platform.h"

#include "engine/platform/simulated_ad_network.h"
#include "engine/platform/test_host.h"
#include "engine/platform/test_store.h"

namespace eng {

namespace {
// The ad network keeps a reference to the reachability object, so reachability is declared first:
// it is built before the network and destroyed after it.
struct Services {
    std::unique_ptr<eng::Reachability> reachability = std::make_unique<eng::Reachability>(true);
    OverlayStack overlays;
    std::unique_ptr<eng::Host> host = std::make_unique<TestHost>();
    std::unique_ptr<PurchaseModule> store = std::make_unique<TestStore>();
    std::unique_ptr<AdNetwork> ads =
        std::make_unique<SimulatedAdNetwork>(SimulatedAdNetwork::Settings{}, *reachability, nullptr);
    std::unique_ptr<eng::Analytics> analytics = std::make_unique<eng::Analytics>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<UrlOpener>(std::vector<std::string>{}, false);
};
Services& S() {
    static Services s;
    return s;
}
} // namespace

eng::Host& Platform::Host() { return *S().host; }
PurchaseModule& Platform::Store() { return *S().store; }
AdNetwork& Platform::Ads() { return *S().ads; }
eng::Analytics& Platform::Analytics() { return *S().analytics; }
eng::Reachability& Platform::Reachability() { return *S().reachability; }
UrlOpener& Platform::OpenUrl() { return *S().urls; }
OverlayStack& Platform::Overlays() { return S().overlays; }

void Platform::InstallHost(std::unique_ptr<eng::Host> h) { S().host = std::move(h); }
void Platform::InstallStore(std::unique_ptr<PurchaseModule> s) { S().store = std::move(s); }
void Platform::InstallAds(std::unique_ptr<AdNetwork> a) { S().ads = std::move(a); }
void Platform::SetAnalytics(std::unique_ptr<eng::Analytics> a) { S().analytics = std::move(a); }
void Platform::SetOpenUrl(std::unique_ptr<UrlOpener> u) { S().urls = std::move(u); }

// Overlays go first, while the ad network their end callbacks point into still exists. The
// reachability object is kept and only switched back on, because services hold references to it.
void Platform::Reset() {
    auto& s = S();
    s.overlays.Clear();
    s.host = std::make_unique<TestHost>();
    s.store = std::make_unique<TestStore>();
    s.ads = std::make_unique<SimulatedAdNetwork>(SimulatedAdNetwork::Settings{}, *s.reachability, nullptr);
    s.analytics = std::make_unique<eng::Analytics>();
    s.urls = std::make_unique<UrlOpener>(std::vector<std::string>{}, false);
    s.reachability->SetReachable(true);
}

PurchaseModule& Purchasing::StandardModule() { return Platform::Store(); }

} // namespace eng
