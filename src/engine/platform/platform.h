#pragma once
// Where game code finds the platform services. The platform module installs the desktop or
// pipe implementations from the engine's options at start-up; tests install their own. Each
// getter always returns a usable service (inert test ones until something is installed).
#include <memory>

#include "engine/platform/ad_network.h"
#include "engine/platform/analytics.h"
#include "engine/platform/host.h"
#include "engine/platform/overlay.h"
#include "engine/platform/purchasing.h"
#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"

namespace eng {

class Platform {
public:
    static eng::Host& Host();
    static PurchaseModule& Store();
    static AdNetwork& Ads();
    static eng::Analytics& Analytics();
    static eng::Reachability& Reachability();
    static UrlOpener& OpenUrl();
    static OverlayStack& Overlays();

    // Each returns the service it installed.
    template <class T> static T* SetHost(std::unique_ptr<T> h) { T* p = h.get(); InstallHost(std::move(h)); return p; }
    template <class T> static T* SetStore(std::unique_ptr<T> s) { T* p = s.get(); InstallStore(std::move(s)); return p; }
    template <class T> static T* SetAds(std::unique_ptr<T> a) { T* p = a.get(); InstallAds(std::move(a)); return p; }
    static void SetAnalytics(std::unique_ptr<eng::Analytics> a);
    static void SetOpenUrl(std::unique_ptr<UrlOpener> u);
    // Back to the inert defaults.
    static void Reset();

private:
    static void InstallHost(std::unique_ptr<eng::Host> h);
    static void InstallStore(std::unique_ptr<PurchaseModule> s);
    static void InstallAds(std::unique_ptr<AdNetwork> a);
};

} // namespace eng
