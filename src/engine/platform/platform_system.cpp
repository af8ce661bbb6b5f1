/*
 * Builds the platform services from the engine's options and the deployment settings, then drives
 * them through the engine's frame hooks. At frame start the services tick first, then the host's
 * messages go to the world, and last the focus and screen-saver state are brought up to date.
 * Presenting draws the overlays, then the haptic flash over them. The observer and the installer
 * live in function statics, so they can be set before a PlatformSystem exists.
 */
#include "engine/platform/platform_system.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/screen.h"
#include "engine/render/gui.h"
#include "engine/core/time.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/desktop_host.h"
#include "engine/platform/desktop_store.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/pipe_host.h"
#include "engine/platform/platform.h"
#include "engine/platform/simulated_ad_network.h"

namespace eng {

ENG_ENGINE_MODULE("platform", PlatformSystem::kOrder,
                  [](Engine& e) { return std::make_unique<PlatformSystem>(e); });

namespace {
PlatformSystem::MessageObserver& Observer() {
    static PlatformSystem::MessageObserver o;
    return o;
}
} // namespace

void PlatformSystem::ObserveMessages(MessageObserver observer) { Observer() = std::move(observer); }

namespace {
PlatformSystem::ServicesInstaller& Installer() {
    static PlatformSystem::ServicesInstaller i;
    return i;
}
} // namespace

void PlatformSystem::InstallServicesWith(ServicesInstaller installer) { Installer() = std::move(installer); }

// With installServices false the services already in place are kept, and OnShutdown leaves them
// alone too.
PlatformSystem::PlatformSystem(Engine& engine, bool installServices)
    : engine_(engine), headless_(engine.options().headless), installed_(installServices) {
    if (!installServices) return;
    const Options& o = engine.options();
    DeployConfig deploy = DeployConfig::Load();
    SetDeploy(deploy);
    // Comes before any reference is taken from Platform, so the services built below are wired to
    // what is current after the reset.
    Platform::Reset();
    Platform::Reachability().SetReachable(!o.offline);
    OverlayStack& overlays = Platform::Overlays();
    // Any value other than "pipe" gives the desktop host.
    if (o.host == "pipe") Platform::SetHost(std::make_unique<PipeHost>());
    else Platform::SetHost(std::make_unique<DesktopHost>(deploy, overlays, &Platform::Reachability()));
    std::string dir = UserDataDir(o.dataDir);
    Platform::SetStore(std::make_unique<DesktopStore>(overlays, Platform::Reachability(), "config/store",
                                                      (std::filesystem::path(dir) / "store_unfinished.json").string()));
    SimulatedAdNetwork::Settings ads;
    ads.loadSeconds = deploy.adLoadSeconds;
    ads.videoSeconds = deploy.rewardVideoSeconds;
    ads.interstitialSeconds = deploy.interstitialSeconds;
    ads.interstitialCloseAfter = deploy.interstitialCloseAfter;
    Platform::SetAds(std::make_unique<SimulatedAdNetwork>(ads, Platform::Reachability(), &overlays));
    Platform::SetAnalytics(std::make_unique<Analytics>((std::filesystem::path(dir) / "analytics.jsonl").string()));
    std::vector<std::string> allowed;
    for (auto& [role, url] : deploy.addresses) allowed.push_back(url);
    Platform::SetOpenUrl(std::make_unique<UrlOpener>(allowed, o.openUrls));
    // Runs after the desktop services are set, so what it installs replaces them and not the other
    // way round.
    if (Installer()) Installer()(o, deploy, dir);
    // The game runs with the screen awake; it may change that through Screen.
    Screen::SetSleepAllowed(false);
}

PlatformSystem::~PlatformSystem() {
    // 0 means ApplySleep last asked for the screen to stay awake; at -1 or 1 there is nothing to
    // undo.
    if (!headless_ && sleepApplied_ == 0) SDL_EnableScreenSaver();
}

void PlatformSystem::OnShutdown() {
    if (installed_) Platform::Reset();
}

void PlatformSystem::OnFrameStart() {
    float dt = Time::unscaledDeltaTime();
    Platform::Overlays().Tick(dt);
    Platform::Host().Tick(dt);
    Platform::Store().Tick(dt);
    Platform::Ads().Tick(dt);
    eng::Store().Tick(dt);
    // Taken after the ticks, so messages the host gathers in its Tick are delivered in the same
    // frame.
    for (auto& m : Platform::Host().TakeMessages()) {
        if (Observer()) Observer()(m);
        DeliverHostMessage(engine_.world(), m, &deliveryWarnings_);
    }
    // Follows the delivery because a message handler may open or close an overlay.
    UpdateFocus();
    ApplySleep();
}

bool PlatformSystem::OnPointer(const PointerEvent& e) { return Platform::Overlays().OnPointer(e); }

std::string PlatformSystem::CoverAt(Vec2) const {
    const TimedOverlay* top = Platform::Overlays().top();
    return top ? "the overlay '" + top->settings().title + "'" : std::string();
}

void PlatformSystem::OnPresent() {
    Platform::Overlays().Draw();
    // Haptic pulses on the desktop: a flash along the screen edge and a running count.
    if (auto* desktop = dynamic_cast<DesktopHost*>(&Platform::Host()); desktop && desktop->hapticCount() > 0) {
        float w = float(Screen::width()), h = float(Screen::height()), e = w * 0.012f;
        if (float a = desktop->hapticPulse(); a > 0) {
            Color c{1, 0.8f, 0.2f, a * 0.8f};
            Gui::Box({0, 0, w, e}, c);
            Gui::Box({0, h - e, w, e}, c);
            // The side strips stop short of the corners by the strip thickness e, so the
            // translucent colour is not laid twice there.
            Gui::Box({0, e, e, h - 2 * e}, c);
            Gui::Box({w - e, e, e, h - 2 * e}, c);
        }
        if (engine_.options().dev)
            Gui::Label({e * 2, h - h * 0.05f, w * 0.5f, h * 0.04f}, "haptic " + std::to_string(desktop->hapticCount()),
                       h * 0.02f, {1, 0.8f, 0.2f, 1});
    }
}

// Catches overlays opened or closed since the frame start, so the focus change does not wait for
// the next frame.
void PlatformSystem::OnFrameEnd() { UpdateFocus(); }

void PlatformSystem::UpdateFocus() {
    bool shown = Platform::Overlays().shown();
    // Only a change is passed on: a second overlay above the first, or closing one of two, sends
    // nothing.
    if (shown == overlayFocusLost_) return;
    overlayFocusLost_ = shown;
    engine_.SetFocus(!shown);
}

void PlatformSystem::ApplySleep() {
    int want = Screen::sleepAllowed() ? 1 : 0;
    // The initial -1 equals neither value, so the first call gets past this check whatever the
    // setting is.
    if (want == sleepApplied_) return;
    sleepApplied_ = want;
    // A headless run records the state but leaves SDL's screen saver alone.
    if (headless_) return;
    if (want) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

} // namespace eng
