/*
 * Runs the scene's coin page: it counts an amount up, throws bursts of light sparks and closes on
 * a tap. Show resets the page and starts the opening clip; OnCoinAnimationStartFrame then starts
 * the count and OnShowAnimationFinished unlocks the button. Hide plays the exit clip, after which
 * OnHideAnimationFinished runs the exit handlers, hides the page and destroys the sparks. The
 * static InShow covers that whole stretch and gates both Update and the delayed spark routines.
 */
#include "screens/gift/get_coin_page.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/gift_system.h"
#include "framework/helpers/random_helper.h"
#include "screens/gift/coin_count_up.h"
#include "screens/manager/base_ui.h"

namespace {

// Size of a spark, kept clear of the screen's edges.
constexpr eng::Vec2 kCoinLightSize{150, 200};

} // namespace

void GetCoinPage::ShowPage(int32_t value) {
    GetCoinPage* page = InstanceIfCreated();
    if (!page) {
        eng::Log::Warning("GetCoinPage: no coin page in the scene; " + std::to_string(value) + " coins shown nowhere");
        return;
    }
    page->Show(value);
}

void GetCoinPage::OnAwake() {
    Instance(); // this page is the scene's; ShowPage finds it without creating one
    InShow = false;
}

void GetCoinPage::OnDestroyed() {
    // InShow is static and outlives the page, so a page destroyed while up would otherwise leave
    // it true.
    InShow = false;
}

void GetCoinPage::Show(int32_t value) {
    InShow = true;
    if (eng::CanvasGroup* g = _group.get()) {
        g->alpha = 1;
        g->blocksRaycasts = true;
    }
    _t = 0;
    _value = value;
    // The page counts up from 0: it must not open on the amount of its last showing.
    StopRoutine(_count);
    if (eng::Text* t = _valueText.get()) t->SetText("0");
    if (eng::Button* b = _button.get()) b->interactable = false;
    if (eng::AnimationPlayer* anim = _anim.get(); !anim || !anim->Play()) {
        // Without its opening clip the page still counts and can be closed.
        eng::Log::Error("GetCoinPage: no opening clip; the page is shown at once");
        // Called in this order so that the count is running before the button can close the page.
        OnCoinAnimationStartFrame();
        OnShowAnimationFinished();
    }
}

void GetCoinPage::OnCoinAnimationStartFrame() {
    // Stopping the earlier count keeps two routines from writing to the same text if this is
    // called again.
    StopRoutine(_count);
    _count = StartRoutine(CoinCountUp::Run({_valueText}, _value, false));
}

void GetCoinPage::OnShowAnimationFinished() {
    for (auto& a : _animations)
        if (a) a->Play();
    if (eng::Button* b = _button.get()) b->interactable = true;
    if (eng::CanvasGroup* g = _group.get()) g->HoldPresses(BaseUI::kPressGuard);
    CreateRandomLight();
}

void GetCoinPage::Hide() {
    // Sparks are only switched off here; ClearLightAll destroys them once the page has closed.
    for (auto& light : _lights)
        if (light) light->SetActive(false);
    if (eng::AnimationPlayer* anim = _anim.get(); !anim || !anim->Play(kExitClip)) {
        eng::Log::Error("GetCoinPage: no '" + std::string(kExitClip) + "' clip; the page closes at once");
        OnHideAnimationFinished();
    }
}

void GetCoinPage::OnHideAnimationFinished() {
    if (!exitHandler.empty()) {
        std::vector<std::function<void()>> handlers;
        // The swap empties exitHandler before the first call, so a handler that adds another
        // neither disturbs this loop nor gets the new one run before the next closing.
        handlers.swap(exitHandler);
        for (auto& h : handlers)
            if (h) h();
    }
    if (eng::CanvasGroup* g = _group.get()) {
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
    ClearLightAll();
    InShow = false;
}

void GetCoinPage::Update() {
    if (!InShow) return;
    _t += eng::Time::deltaTime();
    if (_t >= kLightBurstEvery) {
        // Restarting at 0 drops the overshoot: a burst that comes at 1.52 s does not bring the
        // next one forward by 0.02 s.
        _t = 0;
        CreateRandomLight();
    }
}

void GetCoinPage::CreateRandomLight() {
    int n = eng::Random::Range(3, 6);
    // Each spark waits one step longer: with n = 3 the delays are 0, 0.1 and 0.2 s.
    for (int i = 0; i < n; ++i) StartRoutine(CreateLight(kLightStep * float(i)));
}

eng::Routine GetCoinPage::CreateLight(float delay) {
    co_await eng::Wait::Seconds(delay);
    if (!InShow) co_return; // the page closed while this spark waited
    eng::SceneObject* parent = _parent ? _parent->sceneObject() : sceneObject();
    eng::Vec2 world = Zeph::RandomHelper::RandomPosition2DInScreen(kCoinLightSize);
    eng::Camera* cam = eng::Camera::main();
    eng::Vec2 screen = cam ? cam->WorldToScreenPoint({world.x, world.y, 0})
                           : eng::Vec2{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f};
    eng::SceneObject* light = _lightTemplate.Instantiate(parent);
    if (!light) co_return;
    // Screen pixels (y down) to the parent's canvas units about its centre.
    if (eng::Transform* pt = parent->transform(); pt && pt->isRectTransform() && light->transform()->isRectTransform()) {
        // On a 1000x2000 screen with a 500x1000 parent, pixel (750, 500) gives x = (0.75 - 0.5) *
        // 500 = 125 and y = (0.5 - 0.25) * 1000 = 250, right of and above the centre. The max
        // calls below keep a zero screen size out of the divisions.
        eng::Vec2 size = static_cast<eng::RectTransform*>(pt)->size();
        float sw = float(std::max(1, eng::Screen::width()));
        float sh = float(std::max(1, eng::Screen::height()));
        static_cast<eng::RectTransform*>(light->transform())
            ->SetAnchoredPosition({(screen.x / sw - 0.5f) * size.x, (0.5f - screen.y / sh) * size.y});
    }
    _lights.emplace_back(light);
}

void GetCoinPage::RemoveLight(eng::SceneObject* light) {
    // Only forgets the spark, without destroying it; handles that have gone dead are dropped in
    // the same pass.
    std::erase_if(_lights, [light](const eng::Handle<eng::SceneObject>& h) { return !h || h.get() == light; });
}

void GetCoinPage::ClearLightAll() {
    // Newest first; sparks that already went by themselves are skipped.
    for (auto it = _lights.rbegin(); it != _lights.rend(); ++it)
        if (eng::SceneObject* light = it->get()) eng::Destroy(light);
    _lights.clear();
}

eng::Routine GetCoinPage::WaitForFrame(std::function<void()> callback) {
    // The callback is a by-value parameter, so the coroutine's frame keeps it alive across the
    // wait.
    co_await eng::Wait::EndOfFrame();
    if (callback) callback();
}

ENG_COMPONENT(GetCoinPage);
