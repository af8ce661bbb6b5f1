/*
 * Starts the game on the launch scene and hands over to the main one. Awake sets frame rate and
 * sleep, then calls the platform services; Start checks the delay and begins the ShowLogo routine.
 * That routine waits, requests the main scene and, if it is still alive a frame later and the load
 * failed, has ShowLoadError build a message.
 */
#include "flow/conductor/launch_logic.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"

ENG_COMPONENT(LaunchLogic);

namespace {

// The analytics service expects a 24-digit hexadecimal application key.
bool IsAnalyticsKey(const std::string& key) {
    if (key.size() != 24) return false;
    // The unsigned type matters: std::isxdigit is undefined for negative values, which a plain
    // char can hold.
    for (unsigned char c : key)
        if (!std::isxdigit(c)) return false;
    return true;
}

} // namespace

void LaunchLogic::Awake() {
    eng::Time::SetTargetFrameRate(60);
    eng::Screen::SetSleepAllowed(false);
    ExternalManager::LoginGC();
    ExternalManager::GetProducts();

    const eng::DeployConfig& deploy = eng::Deploy();
    // Both checks only warn; analytics is started with the configured values either way.
    if (!IsAnalyticsKey(deploy.analyticsKey))
        eng::Log::Warning("LaunchLogic: config/deploy: analytics.appKey is not 24 hexadecimal characters");
    if (deploy.channel.empty()) eng::Log::Warning("LaunchLogic: config/deploy: analytics.channel is empty");
    eng::Platform::Analytics().Start(deploy.analyticsKey, deploy.channel);
}

void LaunchLogic::Start() {
    // A negative delay, say -1.5, becomes 0 before the routine reads it; 0 itself passes without a
    // warning.
    if (_logoDelay < 0) {
        eng::Log::Warning("LaunchLogic: _logoDelay " + std::to_string(_logoDelay) + " is negative; using 0");
        _logoDelay = 0;
    }
    StartRoutine(ShowLogo());
}

eng::Routine LaunchLogic::ShowLogo() {
    if (_logo)
        _logo->SetActive(true);
    else
        eng::Log::Warning("LaunchLogic: no logo object set");
    co_await eng::Wait::Seconds(_logoDelay);
    eng::Log::Info("LaunchLogic: loading scene " + std::string(kMainScene));
    eng::World::Current()->LoadScene(kMainScene);
    // The load happens at the next frame start; when it worked, this routine went with its scene.
    co_await eng::Wait::NextFrame();
    if (eng::World::Current()->failedScene() == kMainScene) ShowLoadError();
}

void LaunchLogic::ShowLoadError() {
    eng::Log::Info(std::string("LaunchLogic: the scene ") + kMainScene + " could not be loaded; the launch screen says so");
    // Built here, not from data: the data is what failed. Its own canvas over the logo,
    // light text on the launch screen's dark background.
    eng::World& world = *eng::World::Current();
    // Both objects get a RectTransform at creation: a canvas without one is not drawn as a canvas,
    // and the label's cast below relies on it. Order 1000 draws after canvases with lower orders
    // and after world sprites, which count as 0.
    eng::SceneObject* canvas = world.CreateObject("LoadError", nullptr, std::make_unique<eng::RectTransform>());
    canvas->AddComponent<eng::Canvas>()->SetSortingOrder(1000);
    eng::SceneObject* label = world.CreateObject("Message", canvas, std::make_unique<eng::RectTransform>());
    auto* rt = static_cast<eng::RectTransform*>(label->transform());
    rt->SetSizeDelta({960, 400});
    rt->SetAnchoredPosition({0, -700});
    auto* text = label->AddComponent<eng::Text>();
    text->SetText(kLoadErrorText);
    text->SetFontSize(52);
    text->SetColor({1, 0.85f, 0.35f, 1});
    text->alignment = eng::TextAnchor::MiddleCenter;
}
