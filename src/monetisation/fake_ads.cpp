#include "monetisation/fake_ads.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/update/update_manager.h"

ENG_COMPONENT(FakeADs);

void FakeADs::Watch(ADsFinishedEventHandler handler) {
    eng::World* world = eng::World::Current();
    if (!InstanceIfCreated() && world && !world->FindFirstActive<FakeADs>()) eng::Instantiate(TemplatePath);
    if (FakeADs* ads = Instance()) ads->Show(std::move(handler));
    else if (handler) handler(ADsFinishedResult::Unknown);
}

void FakeADs::Show(ADsFinishedEventHandler handler) {
    if (handler) AdsFinished.push_back(std::move(handler));
    Init();
    if (!_container || !CacheRectTransform()) {
        eng::Log::Error("FakeADs on '" + sceneObject()->name() + "' has no panel to show; reported as Unknown");
        Finished(ADsFinishedResult::Unknown);
        return;
    }
    StartMove(true, [this] {
        SetInteractable(true);
        Zeph::UpdateManager::RegisterUpdatable(this);
    });
}

void FakeADs::OnInit() {
    SetInteractable(false);
    _time = _duration;
    UpdateTimeUI(_duration);
}

void FakeADs::UpdateMe() {
    int32_t d = int32_t(eng::Time::unscaledDeltaTime() * 1000);
    _time.SetMilliseconds(_time.Milliseconds() - d);
    UpdateTimeUI(_time);
    if (_time.TimeToMilliSecond() <= 0) Finished(ADsFinishedResult::Success);
}

void FakeADs::Finished(ADsFinishedResult result) {
    Zeph::UpdateManager::UnRegisterUpdatable(this);
    UpdateTimeUI(Zeph::ClockTime::ZeroTime());
    // Taken before anyone is told, so a listener that asks for the next showing at once is
    // kept for that one.
    auto listeners = std::move(AdsFinished);
    AdsFinished.clear();
    // Hide must come before the handlers run. It empties the list and replaces the current slide,
    // so calling it afterwards would drop the handler of a showing that a listener has just
    // requested.
    Hide();
    for (auto& fn : listeners)
        if (fn) fn(result);
}

void FakeADs::Hide() {
    AdsFinished.clear();
    SetInteractable(false);
    if (!_container || !CacheRectTransform()) {
        CacheCanvasGroup()->alpha = 0;
        return;
    }
    StartMove(false, [this] { CacheCanvasGroup()->alpha = 0; });
}

void FakeADs::SetInteractable(bool active) {
    eng::CanvasGroup* group = CacheCanvasGroup();
    group->blocksRaycasts = active;
    group->interactable = active;
}

void FakeADs::UpdateTimeUI(const Zeph::ClockTime& time) {
    if (!_timeText) return;
    char text[32];
    // 9 s and 870 ms read 09:87: the milliseconds are cut to hundredths.
    std::snprintf(text, sizeof text, "%02d:%02d", int(time.Seconds()), int(time.Milliseconds() / 10));
    _timeText->SetText(text);
}

void FakeADs::OnDestroyed() {
    Zeph::UpdateManager::UnRegisterUpdatable(this);
    // The list is static and would otherwise hand these handlers on to the next panel instance.
    AdsFinished.clear();
}

void FakeADs::StartMove(bool isShow, std::function<void()> finishedEventHandler) {
    // Stopping the earlier slide also drops its end callback, so a panel hidden halfway in does
    // not start its countdown later.
    StopRoutine(_move);
    _move = StartRoutine(MoveAnimation(isShow, std::move(finishedEventHandler)));
}

eng::Routine FakeADs::MoveAnimation(bool isShow, std::function<void()> finishedEventHandler) {
    float t = 0;
    const float duration = 0.15f;
    float h = CacheRectTransform()->rect().height;
    // Showing moves from -h to 0, hiding from 0 to h. With a height of 900, a third of the way
    // through, y is -600 when showing and 300 when hiding.
    eng::Vec2 start = isShow ? eng::Vec2{0, -h} : eng::Vec2{0, 0};
    eng::Vec2 end = isShow ? eng::Vec2{0, 0} : eng::Vec2{0, h};
    _container->SetAnchoredPosition(start);
    CacheCanvasGroup()->alpha = 1;
    co_await eng::Wait::NextFrame();
    while (true) {
        if (!_container) co_return;
        float k = std::clamp(t / duration, 0.0f, 1.0f);
        _container->SetAnchoredPosition(start + (end - start) * k);
        t += eng::Time::unscaledDeltaTime();
        if (t >= duration) break;
        co_await eng::Wait::NextFrame();
    }
    // The loop breaks before placing the last step, so the exact end position is set here.
    if (_container) _container->SetAnchoredPosition(end);
    if (finishedEventHandler) finishedEventHandler();
}

eng::RectTransform* FakeADs::CacheRectTransform() {
    if (!_cacheRectTransform) _cacheRectTransform = GetComponent<eng::RectTransform>();
    return _cacheRectTransform.get();
}

eng::CanvasGroup* FakeADs::CacheCanvasGroup() {
    if (!_cacheCanvasGroup) {
        eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
        if (!group) group = sceneObject()->AddComponent<eng::CanvasGroup>();
        _cacheCanvasGroup = group;
    }
    return _cacheCanvasGroup.get();
}
