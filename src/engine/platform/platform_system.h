#pragma once
// The platform module (order 500): at start-up reads the deployment configuration and sets
// up the services from the options (desktop or pipe host, desktop store and ad network,
// analytics file, reachability from --offline, addresses handed on with --open-urls); keeps
// the screen awake. At each frame start it lets the services run their timers and delivers
// the host's messages. While an overlay is shown it takes every pointer event and the game
// has lost the app focus; it gets the focus back when the last overlay closes.
#include <functional>

#include "engine/core/log_limiter.h"
#include "engine/frame/engine.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/host.h"

namespace eng {

class PlatformSystem : public EngineSystem {
public:
    static constexpr int kOrder = 500;
    explicit PlatformSystem(Engine& engine, bool installServices = true);
    ~PlatformSystem() override;

    void OnFrameStart() override;
    bool OnPointer(const PointerEvent& e) override;
    std::string CoverAt(Vec2 screen) const override;
    void OnPresent() override;
    void OnFrameEnd() override;
    void OnShutdown() override;

    // Sees each host message just before it is delivered (a record keeps them); null for none.
    using MessageObserver = std::function<void(const HostMessage&)>;
    static void ObserveMessages(MessageObserver observer);

    // A platform other than the desktop (the browser page) puts its own services in place of
    // the desktop ones once those are set up; null for none.
    using ServicesInstaller = std::function<void(const Options&, const DeployConfig&, const std::string& dataDir)>;
    static void InstallServicesWith(ServicesInstaller installer);

private:
    void UpdateFocus();
    void ApplySleep();
    Engine& engine_;
    bool headless_;
    bool installed_;
    bool overlayFocusLost_ = false;
    int sleepApplied_ = -1; // -1: not yet
    // A host that keeps naming objects or methods that are not there is heard a few times.
    LogLimiter deliveryWarnings_{"Host messages"};
};

} // namespace eng
