/*
 * Exercises the audio source, the host's ads, the store and the address opener, each from its own
 * button method. Outcomes, whether known at once or delivered later by a callback, end in Answer,
 * which keeps them as that service's latest line, logs them and redraws the label. The end of a
 * clip has no callback here, so Update polls for it. A purchase asked for before the store is open
 * waits in buyWhenReady_ until OnInitialized repeats it.
 */
#include "game/sandbox/sandbox_platform_demo.h"

#include "engine/core/enum_traits.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/frame/engine.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"

ENG_COMPONENT(SandboxPlatformDemo);

void SandboxPlatformDemo::Start() {
    // The PlatformProbe beside us asks the host to load a video on its first frame.
    Answer("Reward video", "loading");
}

void SandboxPlatformDemo::Update() {
    // The mixer (or the silent device) stops a finished clip; report it once.
    if (soundPlaying_ && !(sound_ && sound_->isPlaying())) {
        soundPlaying_ = false;
        Answer("Sound", "finished");
    }
}

// The service must be spelled as in lines_: an unknown one is still logged but changes nothing on
// the label.
void SandboxPlatformDemo::Answer(const std::string& service, const std::string& what) {
    for (auto& [name, line] : lines_)
        if (name == service) line = what;
    eng::Log::Info("Sandbox services: " + service + ": " + what);
    if (answers_) answers_->SetText(Shown());
}

std::string SandboxPlatformDemo::Shown() const {
    std::string out;
    for (auto& [name, line] : lines_) {
        if (line.empty()) continue;
        if (!out.empty()) out += '\n';
        out += name + ": " + line;
    }
    return out;
}

void SandboxPlatformDemo::PlaySound() {
    if (!sound_ || !sound_->clip()) {
        Answer("Sound", "no clip");
        return;
    }
    sound_->Play();
    // Play may not take, so the state is read back; left false, the flag keeps Update from
    // reporting a clip that never started as finished.
    soundPlaying_ = sound_->isPlaying();
    Answer("Sound", soundPlaying_ ? "playing" : "did not start");
}

void SandboxPlatformDemo::ShowRewardVideo() {
    // Copied before the flag is cleared, since a later "0" is told apart only by this copy: true
    // gives "skipped", false "none loaded".
    askedWhileReady_ = videoReady_;
    videoReady_ = false;
    Answer("Reward video", "asked");
    eng::Platform::Host().CallHost("ShowRewardAd");
}

void SandboxPlatformDemo::AdCached(const std::string& arg) {
    videoReady_ = arg == "1";
    Answer("Reward video", videoReady_ ? "ready" : "not ready");
}

void SandboxPlatformDemo::RewardVideoCallback(const std::string& arg) {
    // "0" also answers a request made before a video was loaded.
    Answer("Reward video", arg == "1" ? "completed" : askedWhileReady_ ? "skipped" : "none loaded");
}

void SandboxPlatformDemo::Buy() {
    if (store_) {
        Answer("Purchase", product_ + " asked");
        store_->InitiatePurchase(product_);
        return;
    }
    buyWhenReady_ = true;
    if (initialising_) return;
    // Raised before Initialize, so an answer given inside that call is not overwritten afterwards;
    // further presses while it is up only keep the one purchase waiting.
    initialising_ = true;
    Answer("Purchase", "opening the store");
    eng::ProductConfig config(eng::Purchasing::StandardModule());
    config.AddProduct(product_, eng::ProductType::Consumable);
    eng::Purchasing::Initialize(*this, config);
}

void SandboxPlatformDemo::OnInitialized(eng::StoreController& controller, eng::StoreExtensions&) {
    initialising_ = false;
    store_ = &controller;
    const eng::Product* p = controller.products().WithId(product_);
    Answer("Purchase", p ? "store open, " + product_ + " " + p->localizedPriceString : "store open, no " + product_);
    if (buyWhenReady_) {
        buyWhenReady_ = false;
        Buy();
    }
}

void SandboxPlatformDemo::OnInitializeFailed(eng::InitFailureReason reason) {
    initialising_ = false;
    // The waiting purchase is dropped and store_ stays null, so the next press tries to open the
    // store again.
    buyWhenReady_ = false;
    Answer("Purchase", "store unavailable (" + std::string(eng::EnumName(reason)) + ")");
}

eng::PurchaseResult SandboxPlatformDemo::ProcessPurchase(const eng::PurchaseEvent& e) {
    Answer("Purchase", e.purchasedProduct.id + " granted");
    return eng::PurchaseResult::Complete;
}

void SandboxPlatformDemo::OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) {
    Answer("Purchase", product.id + " failed (" + std::string(eng::EnumName(reason)) + ")");
}

void SandboxPlatformDemo::OpenAddress() {
    std::string url = eng::Deploy().Address(address_);
    if (!eng::Platform::OpenUrl().Open(url)) {
        Answer("Address", "refused");
        return;
    }
    const eng::Engine* engine = eng::Engine::Current();
    Answer("Address", engine && engine->options().openUrls ? "opened" : "logged");
}
