#pragma once
// Sandbox scene: one button per platform service (a sound, a reward video, a purchase, an
// address) and a text with the latest answer of each. It sits on the object the host sends
// its ad answers to, next to the PlatformProbe that logs them; every answer shown is also
// logged as "Sandbox services: <line>" so headless runs can check it.
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/purchasing.h"
#include "engine/ui/text.h"

class SandboxPlatformDemo : public eng::Component, public eng::PurchaseListener {
public:
    void Start() override;
    void Update() override;

    // The buttons' bindings.
    void PlaySound();
    void ShowRewardVideo();
    void Buy();
    void OpenAddress();

    // Host answers.
    void AdCached(const std::string& arg);
    void RewardVideoCallback(const std::string& arg);

    // Store answers.
    void OnInitialized(eng::StoreController& controller, eng::StoreExtensions& extensions) override;
    void OnInitializeFailed(eng::InitFailureReason reason) override;
    eng::PurchaseResult ProcessPurchase(const eng::PurchaseEvent& e) override;
    void OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) override;

    // The answer lines as shown, one per service.
    std::string Shown() const;

    template <class R> static void Reflect(R& r) {
        r.Field("answers", &SandboxPlatformDemo::answers_);
        r.Field("sound", &SandboxPlatformDemo::sound_);
        r.Field("product", &SandboxPlatformDemo::product_);
        r.Field("address", &SandboxPlatformDemo::address_);
        r.Method("PlaySound", &SandboxPlatformDemo::PlaySound);
        r.Method("ShowRewardVideo", &SandboxPlatformDemo::ShowRewardVideo);
        r.Method("Buy", &SandboxPlatformDemo::Buy);
        r.Method("OpenAddress", &SandboxPlatformDemo::OpenAddress);
        r.Method("AdCached", &SandboxPlatformDemo::AdCached);
        r.Method("RewardVideoCallback", &SandboxPlatformDemo::RewardVideoCallback);
    }

private:
    void Answer(const std::string& service, const std::string& what);

    eng::Handle<eng::Text> answers_;
    eng::Handle<eng::AudioSource> sound_;
    std::string product_;
    std::string address_; // a role in the deployment configuration's addresses

    // Set by the store's answer; the store outlives the scene.
    eng::StoreController* store_ = nullptr;
    bool initialising_ = false;
    bool buyWhenReady_ = false;
    bool soundPlaying_ = false;
    bool videoReady_ = false, askedWhileReady_ = false;
    // In the buttons' order.
    std::vector<std::pair<std::string, std::string>> lines_{
        {"Sound", ""}, {"Reward video", ""}, {"Purchase", ""}, {"Address", ""}};
};
