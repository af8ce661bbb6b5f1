/*
 * Runs the tutorial as a chain of steps: each one starts a fade or a delay and passes the next
 * step as its callback. The chain stops in three places and waits for an outside call: the start
 * button, the two firing exercises (ended by BossDie or CannonDie) and the power-up screen (ended
 * by PowerUpUIClose). _status records the current step, and those entry points check it so that
 * late or repeated calls are ignored. The overlay built by BuildOverlay holds three panels, for
 * text, start and fire. Step8_1 stores the tutorial as done, destroys overlay and controller and
 * opens the menu.
 */
#include "screens/tutorial/teach_manager.h"

#include <algorithm>

#include "animation/simple_animation.h"
#include "animation/simple_animator.h"
#include "arena/arena_flow.h"
#include "arena/base_cannon.h"
#include "arena/boss.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/enemy_manager.h"
#include "arena/shell_manager.h"
#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/value_define.h"
#include "framework/helpers/regex_unescape.h"
#include "framework/localization/localization_manager.h"
#include "screens/fitting/screen_control.h"
#include "screens/manager/ui_manager.h"
#include "screens/menu/menu_ui.h"
#include "screens/menu/run_flow.h"
#include "screens/powerup/power_up_ui.h"

ENG_COMPONENT(TeachManager);

namespace {

} // namespace

// The controller's type shuts down once a tutorial has ended, so a second request in the
// same process (its stored flag cleared again) starts a run instead of leaving the player
// with every screen closed.
void TeachManager::BeginFromMenu() {
    if (TeachManager* teach = TeachManager::Instance()) {
        teach->TeachingBegan();
        return;
    }
    eng::Log::Warning("TeachManager: the tutorial has already run in this session; starting a run instead");
    if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::Game);
    RunFlow::GameSetup();
}

namespace {

// An empty path means the root itself. A missing object and a missing component end the same way,
// with a logged error and an empty handle, so the caller decides whether the loss matters.
template <class T> eng::Handle<T> TeachFind(eng::SceneObject* root, const char* path) {
    eng::SceneObject* o = path[0] ? root->Find(path) : root;
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) eng::Log::Error(std::string("TeachManager: the overlay has no ") + path + " with the expected component");
    return eng::Handle<T>(c);
}

eng::Handle<eng::SceneObject> TeachFindObject(eng::SceneObject* root, const char* path) {
    eng::SceneObject* o = root->Find(path);
    if (!o) eng::Log::Error(std::string("TeachManager: the overlay has no ") + path);
    return eng::Handle<eng::SceneObject>(o);
}

// Called when an exercise ends, from the boss's hide callback and from CannonDie, so that no shell
// or enemy carries on behind the text that follows.
void TeachClearArena() {
    if (ShellManager* shells = ShellManager::Instance()) shells->ClearAll();
    if (EnemyManager* enemies = EnemyManager::Instance()) enemies->ClearAll();
}

void TeachSetActive(const eng::Handle<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->SetActive(active);
}

// Pointer blocking is separate from alpha. Hide changes only alpha, so a step that fades a panel
// out also deactivates its object in the callback.
void TeachBlocks(const eng::Handle<eng::CanvasGroup>& g, bool blocks) {
    if (eng::CanvasGroup* c = g.get()) c->blocksRaycasts = blocks;
}

void TeachInteractable(const eng::Handle<eng::Button>& b, bool on) {
    if (eng::Button* button = b.get()) button->interactable = on;
}

} // namespace

// Covers a controller that is destroyed before its last step. Step8_1 and the failed start empty
// _teaching themselves, so the overlay is not destroyed twice.
void TeachManager::OnDestroyed() {
    // The hooks stay: they hold a handle that reads empty from now on, and the last step
    // destroys this controller from inside one of them, which must not be replaced mid-call.
    if (eng::SceneObject* overlay = _teaching.get()) overlay->world()->Destroy(overlay);
}

// ---- routines -------------------------------------------------------------------------

void TeachManager::Run(eng::Routine routine) { StartRoutine(std::move(routine)); }

// Fades in by elapsed time, then runs the callback. With a duration of 0.5 and frames of 0.2,
// alpha goes 0.4, 0.8, and then 1.2 clamped to 1.
eng::Routine TeachManager::Show(eng::Handle<eng::CanvasGroup> group, Callback callback) {
    float t = 0;
    while (t < _alpha_duration) {
        t += eng::Time::deltaTime();
        // Looked up again every frame, because the group can be destroyed during the fade. The
        // routine then still runs to its end and calls the callback, so the chain does not stall
        // on a missing panel.
        if (eng::CanvasGroup* g = group.get()) g->alpha = std::clamp(t / _alpha_duration, 0.0f, 1.0f);
        co_await eng::Wait::NextFrame();
    }
    // Gives the final value even when the duration is zero or less and the loop never ran.
    if (eng::CanvasGroup* g = group.get()) g->alpha = 1;
    if (callback) callback();
}

// The mirror of Show: the same timing, with alpha falling from 1 to 0. The object stays active;
// deactivating it is left to the callback.
eng::Routine TeachManager::Hide(eng::Handle<eng::CanvasGroup> group, Callback callback) {
    float t = 0;
    while (t < _alpha_duration) {
        t += eng::Time::deltaTime();
        if (eng::CanvasGroup* g = group.get()) g->alpha = 1 - std::clamp(t / _alpha_duration, 0.0f, 1.0f);
        co_await eng::Wait::NextFrame();
    }
    if (eng::CanvasGroup* g = group.get()) g->alpha = 0;
    if (callback) callback();
}

eng::Routine TeachManager::Delay(float d, Callback callback) {
    co_await eng::Wait::Seconds(d);
    if (callback) callback();
}

eng::Routine TeachManager::Literally(std::string content, float /*interval*/, Callback callback) {
    eng::Handle<eng::Text> text = _containerContentText;
    size_t shown = 0;
    while (shown < content.size()) {
        // One code point more: skip the continuation bytes of a multi-byte character.
        ++shown;
        while (shown < content.size() && (static_cast<unsigned char>(content[shown]) & 0xC0) == 0x80) ++shown;
        if (eng::Text* t = text.get()) t->SetText(content.substr(0, shown));
        co_await eng::Wait::Seconds(kLiterallyStep);
    }
    if (callback) callback();
}

void TeachManager::AfterDelay(float d, Callback next) { Run(Delay(d, std::move(next))); }

// ---- start ----------------------------------------------------------------------------

bool TeachManager::BuildOverlay() {
    eng::SceneObject* overlay = eng::Instantiate(kOverlayPath);
    if (!overlay) {
        eng::Log::Error(std::string("TeachManager: cannot build the overlay from '") + kOverlayPath + "'");
        return false;
    }
    // Stored before the lookups, so that TeachingBegan can destroy the overlay when one of the
    // required parts turns out to be missing.
    _teaching = overlay;
    if (eng::Canvas* canvas = overlay->GetComponent<eng::Canvas>())
        canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera); // drawn with the main camera
    _teachingRT = eng::Handle<eng::RectTransform>(dynamic_cast<eng::RectTransform*>(overlay->transform()));
    // Each lookup logs its own miss, and the return at the end decides which misses are fatal. The
    // content text, its animation, the dust, the tip and the target are checked where they are
    // used, so the tutorial can run without them.
    _container = TeachFindObject(overlay, "Container");
    _containerCG = TeachFind<eng::CanvasGroup>(overlay, "Container");
    _containerAnim = TeachFind<eng::AnimationPlayer>(overlay, "Container");
    _containerContentText = TeachFind<eng::Text>(overlay, "Container/Content");
    _dust = TeachFindObject(overlay, "Container/Dust");
    _container2 = TeachFindObject(overlay, "Container_2");
    _container2CG = TeachFind<eng::CanvasGroup>(overlay, "Container_2");
    _container2TipTextCG = TeachFind<eng::CanvasGroup>(overlay, "Container_2/Tip");
    _startButton = TeachFind<eng::Button>(overlay, "Container_2");
    if (eng::SceneObject* target = TeachFindObject(overlay, "Container_2/Target").get())
        _targetTextRT = eng::Handle<eng::RectTransform>(dynamic_cast<eng::RectTransform*>(target->transform()));
    _container3 = TeachFindObject(overlay, "Container_3");
    _container3CG = TeachFind<eng::CanvasGroup>(overlay, "Container_3");
    _fireArea = TeachFind<eng::PointerHooks>(overlay, "Container_3/FireArea");
    // The steps rely on these; without them the tutorial could not be finished.
    return _container && _containerCG && _container2 && _container2CG && _startButton && _container3 &&
           _container3CG && _fireArea;
}

void TeachManager::TeachingBegan() {
    // A second start (two taps while the menu was closing) must not build a second overlay.
    if (_began) {
        eng::Log::Warning("TeachManager: the tutorial is already running");
        return;
    }
    // Set before the build and left set if it fails, since that branch destroys this controller
    // anyway.
    _began = true;
    eng::Log::Info("tutorial: began");
    if (!BuildOverlay()) {
        // Stored as not done: the next launch tries again. The player is not left on an empty
        // arena: the menu comes back.
        if (eng::SceneObject* overlay = _teaching.get()) overlay->world()->Destroy(overlay);
        // Emptied so that OnDestroyed does not destroy the same overlay again.
        _teaching = {};
        if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::Menu);
        sceneObject()->world()->Destroy(sceneObject());
        return;
    }
    // The listeners sit on overlay objects and can be called after this controller is gone, so
    // they hold a handle instead of this.
    eng::Handle<TeachManager> self(this);
    if (eng::Button* start = _startButton.get()) start->AddListener([self] {
            if (TeachManager* t = self.get()) t->OnContinaer2ButtonClick();
        });
    if (eng::PointerHooks* fire = _fireArea.get()) fire->AddDown([self] {
            if (TeachManager* t = self.get()) t->OnFireButtonDown();
        });

    if (eng::Text* text = _containerContentText.get()) text->SetText("");
    // Lowers the target text by the top offset of such screens: with an offset of 80, a y of -200
    // becomes -280.
    if (ScreenControl::IsiPhoneX())
        if (eng::RectTransform* target = _targetTextRT.get())
            target->SetAnchoredPosition(target->anchoredPosition() - eng::Vec2{0, ValueDefine::iPhoneXOffsetTop});
    TeachBlocks(_containerCG, true);
    Run(Show(_containerCG, [this] { Step1_1(); }));
}

// Swaps the text at once and restarts the panel's animation. It does not wait for that animation:
// the pace comes from the AfterDelay call that follows it in each step.
void TeachManager::Say(const std::string& key, bool decode) {
    std::string text = Zeph::LocalizationManager::GetLocalizationText(key);
    if (decode) text = Zeph::RegexUnescape(text);
    if (eng::Text* t = _containerContentText.get()) t->SetText(std::move(text));
    if (eng::AnimationPlayer* anim = _containerAnim.get()) {
        anim->Stop();
        anim->Play();
    }
}

// ---- steps ----------------------------------------------------------------------------

void TeachManager::Step1_1() {
    _status = TeachStatus::Step_1;
    if (eng::Text* t = _containerContentText.get()) t->SetText("");
    TeachSetActive(_container, true);
    Say("teaching_step1_1", false);
    // Each text stays up for _container_next_content_delay. At 2 seconds, the four texts of step 1
    // take 8 seconds before Step2_1 begins to fade the panel out.
    AfterDelay(_container_next_content_delay, [this] { Step1_2(); });
}

void TeachManager::Step1_2() {
    Say("teaching_step1_2");
    AfterDelay(_container_next_content_delay, [this] { Step1_3(); });
}

void TeachManager::Step1_3() {
    Say("teaching_step1_3");
    AfterDelay(_container_next_content_delay, [this] { Step1_4(); });
}

void TeachManager::Step1_4() {
    Say("teaching_step1_4");
    AfterDelay(_container_next_content_delay, [this] { Step2_1(); });
}

void TeachManager::Step2_1() {
    _status = TeachStatus::Step_2;
    Run(Hide(_containerCG, [this] {
        TeachSetActive(_container, false);
        Step2_2_1();
    }));
}

void TeachManager::Step2_2_1() {
    // Off until the tip has faded in; the last callback of Step2_2_2 turns it on. With both delays
    // at 1 second and fades of 0.5, that is 3 seconds from here.
    TeachInteractable(_startButton, false);
    if (CannonManager* cannons = CannonManager::Instance()) {
        cannons->ShowCannon();
        cannons->LoadCannon(true);
    }
    if (Boss* boss = Boss::Instance()) boss->Teaching();
    TeachBlocks(_container2CG, true);
    AfterDelay(kStartPanelDelay, [this] { Run(Show(_container2CG, [this] { Step2_2_2(); })); });
}

void TeachManager::Step2_2_2() {
    AfterDelay(kStartTipDelay, [this] {
        Run(Show(_container2TipTextCG, [this] { TeachInteractable(_startButton, true); }));
    });
}

void TeachManager::OnContinaer2ButtonClick() {
    // Only once the hint has faded in and only once: the click comes from the panel's button.
    eng::Button* start = _startButton.get();
    if (_status != TeachStatus::Step_2 || !start || !start->interactable) return;
    Step2_3();
}

void TeachManager::Step2_3() {
    // Turned off before the fade, so a second click while the panel is fading fails the check in
    // OnContinaer2ButtonClick and cannot start step 3 twice.
    TeachInteractable(_startButton, false);
    Run(Hide(_container2CG, [this] {
        TeachSetActive(_container2, false);
        Step3_1();
    }));
}

void TeachManager::Step3_1() {
    _status = TeachStatus::Step_3;
    // Opens the exercise for one accepted shot.
    _fired = false;
    GameTool::SetTimeScale(1);
    TeachBlocks(_container3CG, true);
    // No callback: the chain rests here until the boss dies and BossDie leads on to Step3_2.
    Run(Show(_container3CG, {}));
}

void TeachManager::OnFireButtonDown() {
    // Presses count only in the two exercises, and only until a shot has gone off.
    if ((_status != TeachStatus::Step_3 && _status != TeachStatus::Step_5) || _fired) return;
    CannonManager* cannons = CannonManager::Instance();
    BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
    if (!cannon) return;
    // Fire's success is read from the shell count. From 3 to 2 means a shell left the cannon; 3
    // before and 3 after means the press was refused and _fired stays false.
    const int before = cannon->ShellCount();
    cannon->Fire();
    // A press the cannon refused (still reloading) leaves the layer up for another: with no
    // shell in flight the boss could never die and the exercise would never end.
    if (cannon->ShellCount() >= before) return;
    _fired = true;
    Run(Hide(_container3CG, [this] { TeachSetActive(_container3, false); }));
}

// Ends an exercise in three stages: the boss hides, its hide callback clears the arena, and after
// kBossDeathPause the next step starts.
void TeachManager::BossDie() {
    Boss* boss = Boss::Instance();
    if (!boss) return;
    eng::Handle<TeachManager> self(this);
    // Added before Hide is called, so that it is already in the list when the hide runs its
    // callbacks. The effect and the clearing do not depend on self; only the next step does.
    boss->bossHide.push_back([self] {
        EffectManager::CreateEffectBossBroke({0, 0, 0}, eng::Quat{});
        TeachClearArena();
        SimpleAnimator* animator = SimpleAnimator::Instance();
        auto after = [self] {
            TeachManager* t = self.get();
            if (!t) return;
            // The status is read after the pause, not at the boss's death. If CannonDie has ended
            // the second exercise in the meantime, the status is already Step_6 and neither branch
            // runs.
            if (t->_status == TeachStatus::Step_5)
                t->Step5_3();
            else if (t->_status == TeachStatus::Step_3)
                t->Step3_2();
        };
        // Asks for unscaled time, so a changed time scale does not stretch the pause. Without an
        // animator the controller runs the delay itself.
        if (animator)
            animator->StartRoutine(SimpleAnimation::Delay(kBossDeathPause, TimeType::UnScale, after));
        else if (TeachManager* t = self.get())
            t->AfterDelay(kBossDeathPause, after);
    });
    boss->Hide();
}

void TeachManager::CannonDie() {
    // Only the second exercise has enemies that can reach the cannon.
    if (_status != TeachStatus::Step_5) {
        eng::Log::Warning("TeachManager: the cannon died outside the second exercise; ignored");
        return;
    }
    GameTool::SetTimeScale(0);
    TeachClearArena();
    // Taken out of the fight as its own death would: otherwise its marks, walls and full
    // health bar stay over the menu until the next run.
    if (Boss* boss = Boss::Instance()) boss->Unload();
    // Goes on directly, without the pause BossDie inserts. Step5_3 moves the status on, so a boss
    // death still waiting in that pause finds nothing left to do.
    Step5_3();
}

void TeachManager::Step3_2() {
    // Emptied before the panel returns, or the last text of step 1 would fade in with it.
    if (eng::Text* t = _containerContentText.get()) t->SetText("");
    TeachSetActive(_container, true);
    TeachSetActive(_dust, false);
    Run(Show(_containerCG, [this] { Step4_1(); }));
}

void TeachManager::Step4_1() {
    _status = TeachStatus::Step_4;
    // BossDie has hidden the boss by now, so the new body is first seen when Step5_2 shows it.
    if (Boss* boss = Boss::Instance()) boss->ChangeBody();
    Say("teaching_step4_1");
    AfterDelay(_container_next_content_delay, [this] { Step4_2(); });
}

void TeachManager::Step4_2() {
    Say("teaching_step4_2");
    AfterDelay(_container_next_content_delay, [this] { Step4_3(); });
}

void TeachManager::Step4_3() {
    Say("teaching_step4_3");
    AfterDelay(_container_next_content_delay, [this] { Step5_1(); });
}

void TeachManager::Step5_1() {
    // Set before the fade although OnFireButtonDown accepts this status: _fired is still true from
    // the first shot and keeps presses out until Step5_2 clears it.
    _status = TeachStatus::Step_5;
    Run(Hide(_containerCG, [this] {
        TeachSetActive(_container, false);
        Step5_2();
    }));
}

void TeachManager::Step5_2() {
    _fired = false;
    // The first exercise spent a shell, so the cannon is loaded again before the fire panel
    // returns.
    if (CannonManager* cannons = CannonManager::Instance()) cannons->LoadCannon(true);
    if (Boss* boss = Boss::Instance()) {
        boss->Show();
        boss->Teaching2();
    }
    GameTool::SetTimeScale(1);
    TeachBlocks(_container3CG, true);
    // Needed because the accepted shot of the first exercise deactivated this panel after its
    // fade.
    TeachSetActive(_container3, true);
    // The chain rests again. This time either BossDie or CannonDie can end the exercise, and both
    // arrive at Step5_3.
    Run(Show(_container3CG, {}));
}

void TeachManager::Step5_3() {
    // The boss's death and the cannon's both lead here; only the first counts.
    if (_status != TeachStatus::Step_5) {
        eng::Log::Info("tutorial: the second exercise has already ended");
        return;
    }
    // Removed without a fade: the cannon can die before the player has fired, with the panel still
    // up.
    TeachSetActive(_container3, false);
    if (eng::Text* t = _containerContentText.get()) t->SetText("");
    TeachSetActive(_container, true);
    TeachSetActive(_dust, false);
    _status = TeachStatus::Step_6; // set now, so a late second ending is ignored
    Run(Show(_containerCG, [this] { Step6_1(); }));
}

void TeachManager::Step6_1() {
    _status = TeachStatus::Step_6;
    if (Boss* boss = Boss::Instance()) boss->ChangeBody();
    // The cannon leaves the arena for good here; Step8_1 brings back only the boss for the menu.
    if (CannonManager* cannons = CannonManager::Instance()) {
        cannons->UnloadCannon();
        cannons->HideCannon();
    }
    Say("teaching_step6_1");
    AfterDelay(_container_next_content_delay, [this] { Step6_2_1(); });
}

void TeachManager::Step6_2_1() {
    Say("teaching_step6_2_1");
    AfterDelay(_container_next_content_delay, [this] { Step6_7(); });
}

void TeachManager::Step6_7() {
    Run(Hide(_containerCG, [this] {
        TeachSetActive(_container, false);
        Step7_1();
    }));
}

void TeachManager::Step7_1() {
    // Set before the screen opens, because PowerUpUIClose ignores a close reported under another
    // status.
    _status = TeachStatus::Step_7;
    UIManager* ui = UIManager::Instance();
    BaseUI* powerUp = ui ? ui->GetUI(UIType::PowerUp) : nullptr;
    if (!powerUp || (powerUp->State() != UIState::Ready && powerUp->State() != UIState::Closed)) {
        // It would never report its close: finish here rather than wait for ever.
        eng::Log::Warning("TeachManager: the power-up screen cannot be opened; the tutorial ends without it");
        Step8_1();
        return;
    }
    ui->OpenUI(UIType::PowerUp, [] {}, UIArgs{eng::MethodArg::String(PowerUpUI::kTeaching)});
}

// Resumes the chain after the power-up screen. Step8_1 moves the status on at once, so a second
// report is ignored, as is a close outside step 7.
void TeachManager::PowerUpUIClose() {
    if (_status != TeachStatus::Step_7) return;
    Step8_1();
}

void TeachManager::Step8_1() {
    _status = TeachStatus::Step_8;
    // Stored at the last step, so a tutorial broken off earlier does not count as done.
    DataSystem::SetTeaching(true);
    eng::Log::Info("tutorial: done");
    if (eng::SceneObject* overlay = _teaching.get()) overlay->world()->Destroy(overlay);
    // Emptied before the controller is destroyed, so that OnDestroyed finds no overlay left to
    // destroy.
    _teaching = {};
    // The lines after this use only other managers and no member of this object. Keep it that way,
    // since the controller is already on its way out.
    sceneObject()->world()->Destroy(sceneObject());
    if (Boss* boss = Boss::Instance()) boss->Show();
    if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::Menu);
}
