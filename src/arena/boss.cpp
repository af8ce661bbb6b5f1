/*
 * Runs the boss fight: hit points, enemy spawning, hit reactions and the boss's changing look.
 * Load switches the walls on, sets the hit points, starts the updates and places the first
 * enemies; UpdateMe then adds one from the screen edge at each interval. TakeDamage scores and
 * shows every hit, and on the last one turns collisions off and plays a slow motion that ends in
 * AfterSlow. From there a normal stage goes through Die to the next level, while a tutorial boss
 * unloads itself and reports to the tutorial. The index chosen by ChangeBody is shared with the
 * enemies, which get it when they are spawned.
 */
#include "arena/boss.h"

#include <algorithm>

#include "arena/arena_flow.h"
#include "arena/base_cannon.h"
#include "arena/boss_spawn.h"
#include "arena/boss_stage_table.h"
#include "arena/camera_manager.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "arena/game_mask.h"
#include "arena/obstacle_manager.h"
#include "arena/shell_manager.h"
#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "flow/player_data/value_define.h"
#include "framework/helpers/engine_bridge.h"
#include "framework/helpers/random_helper.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/update_manager.h"
#include "screens/fitting/canvas_control_manager.h"
#include "screens/fitting/screen_control.h"

template <class R>
void Boss::Reflect(R& r) {
    r.Field("_defaultHP", &Boss::_defaultHP);
    r.Field("_maxHP", &Boss::_maxHP);
    r.Field("_addtionHPCount", &Boss::_addtionHPCount);
    r.Field("_status", &Boss::_status);
    r.Field("_mark", &Boss::_mark);
    r.Field("_markTF", &Boss::_markTF);
    r.Field("_anim", &Boss::_anim);
    r.Field("_bodyTextures", &Boss::_bodyTextures);
    r.Field("_markTextures", &Boss::_markTextures);
    r.Field("_haloTextures", &Boss::_haloTextures);
    r.Field("_bgColors", &Boss::_bgColors);
    r.Field("_background", &Boss::_background);
    r.Field("_bodyImg", &Boss::_bodyImg);
    r.Field("_bloodImg", &Boss::_bloodImg);
    r.Field("_haloImg", &Boss::_haloImg);
    r.Field("_topCollider", &Boss::_topCollider);
    r.Field("_rightCollider", &Boss::_rightCollider);
    r.Field("_bottomCollider", &Boss::_bottomCollider);
    r.Field("_leftCollider", &Boss::_leftCollider);
    // The data holds four plain numbers, which are turned into a Border2D here.
    r.template Property<BossSpawnBorderData>("_spawnBorder", [](Boss& b, const BossSpawnBorderData& d) {
        b._spawnBorder = Zeph::Border2D(d.minX, d.minY, d.maxX, d.maxY);
    });
    r.Field("_generateRate", &Boss::_generateRate);
    r.Field("_enemySize", &Boss::_enemySize);
    r.Method("OnBossArrived", &Boss::OnBossArrived);
    r.Method("OnBossShow", &Boss::OnBossShow);
    r.Method("OnBossHide", &Boss::OnBossHide);
    r.Method("Show", &Boss::Show);
    r.Method("Hide", &Boss::Hide);
    r.Method("ChangeBody", &Boss::ChangeBody);
}

ENG_COMPONENT(Boss);

namespace {
// World position of the current cannon, or (0, 0) when there is none, in which case the first
// batch keeps away from the origin instead.
eng::Vec2 BossCannonPosition() {
    if (CannonManager* cannons = CannonManager::Instance())
        if (BaseCannon* cannon = cannons->CurCannon()) {
            const eng::Vec3 p = cannon->transform()->position();
            return {p.x, p.y};
        }
    return {};
}
} // namespace

void Boss::OnAwake() {
    if (CanvasControl* cc = CanvasControlManager::Instance().FindControl("GameElement")) cc->Register(this);
    if (ScreenControl::IsiPhoneX()) {
        // Keep the boss, its walls and its spawns clear of the notch and the home bar.
        if (auto* rt = dynamic_cast<eng::RectTransform*>(transform()))
            GameTool::StretchAnchor(*rt, {0, ValueDefine::iPhoneXOffsetBottom}, {0, -ValueDefine::iPhoneXOffsetTop});
        // The border moves by a hundredth of each offset, inward at both ends: an offset of 50
        // would raise the lower edge by 0.5.
        _spawnBorder.SetMinY(_spawnBorder.MinY() + ValueDefine::iPhoneXOffsetBottom / 100.0f);
        _spawnBorder.SetMaxY(_spawnBorder.MaxY() - ValueDefine::iPhoneXOffsetTop / 100.0f);
        // Negative at the top and positive at the bottom; GenerateEnemy passes both on when it
        // picks a point on the screen edge.
        _topOffset = -ValueDefine::iPhoneXOffsetTop;
        _bottomOffset = ValueDefine::iPhoneXOffsetBottom;
    }
    // Read after the stretch above, which can move the boss. Every shake is given this rest
    // position rather than the current one, so a shake that interrupts another does not make the
    // boss drift.
    _originalPos = transform()->localPosition();
}

void Boss::OnStart() {
    if (eng::SceneObject* mark = _mark.get()) mark->SetActive(false);
}

// Covers a boss destroyed while still loaded, which would otherwise stay on the update list.
void Boss::OnDestroyed() {
    Zeph::UpdateManager::UnRegisterUpdatable(this);
}

int Boss::CalcHP(int level) const {
    return BossStageTable::CalcHP(_status, _defaultHP, _maxHP, _addtionHPCount, level);
}

BossStatus Boss::GetStatus(int level) const { return BossStageTable::GetStatus(_status, level); }

// Hit points are looked up with level - 1, so stage 1 asks for 0, while the first batch uses the
// level unchanged. The health bar and the marks are not touched here.
void Boss::Load(int level) {
    SetWallCollider(true);
    _inTeach = false;
    _hp = CalcHP(level - 1);
    _curHp = float(_hp);
    _alive = true;
    Zeph::UpdateManager::RegisterUpdatable(this);
    CreateFirstEnemy(level);
}

void Boss::Unload() {
    SetWallCollider(false);
    // Load does not reset the timer; clearing it here gives the next stage a full interval before
    // its first edge enemy.
    _generateTime = 0;
    // Drains the bar with revert set, so the outline that marks a hit is not switched on.
    SetBloodImg(0, true, true);
    Zeph::UpdateManager::UnRegisterUpdatable(this);
    if (eng::SceneObject* mark = _mark.get()) mark->SetActive(false);
}

// The count is drawn from the stage's status, but GenerateEnemy may still decline each one.
void Boss::CreateFirstEnemy(int level) {
    const int count = GetStatus(level).GetRandomEnemyCount();
    for (int i = 0; i < count; ++i) GenerateEnemy(true);
}

void Boss::UpdateMe() {
    _generateTime += TimeManager::DeltaTime();
    if (_generateTime >= _generateRate) {
        _generateTime = 0; // the overshoot is dropped: at most one enemy a frame
        GenerateEnemy(false);
    }
}

// Without an enemy manager there is nothing to keep clear of, so any position passes.
bool Boss::OutDistnace(eng::Vec2 pos) const {
    EnemyManager* manager = EnemyManager::Instance();
    if (!manager) return true;
    return BossSpawn::OutDistnace(pos, manager->EnemiesPos());
}

// Picks a point and creates one enemy there: inside the spawn border for a first batch, on the
// screen edge otherwise. The stage comes from GameSystem, not from the level given to Load, so at
// 5, 10 or 15 nothing is created whoever calls.
void Boss::GenerateEnemy(bool inBoss) {
    // Every fifth stage is fought without enemies.
    if (GameSystem::Level() % 5 == 0) return;
    EnemyManager* manager = EnemyManager::Instance();
    const std::vector<eng::Vec2> enemies = manager ? manager->EnemiesPos() : std::vector<eng::Vec2>{};
    eng::Vec2 p;
    if (inBoss) {
        // Read once before the search, so all candidates are measured against the same cannon
        // position.
        const eng::Vec2 cannon = BossCannonPosition();
        p = BossSpawn::FindSpawnPoint(
            [&] { return Zeph::RandomHelper::RandomPosition2DInBorderAwayFromTarget(_spawnBorder, cannon, 10); },
            enemies, "first-batch");
    } else {
        // The search is given a generator instead of a point, so it can draw another candidate
        // when one lies too close to an enemy.
        p = BossSpawn::FindSpawnPoint(
            [&] {
                const eng::Vec2 s =
                    Zeph::RandomHelper::RandomPosition2DInScreenEdge(_enemySize, _topOffset, 0, _bottomOffset, 0);
                // The edge point is in screen coordinates and must be converted, because it is
                // compared with enemy positions and used to place the object in the world.
                const eng::Vec3 w = Zeph::Helpers::EngineBridge::ScreenToWorld({s.x, s.y, 0});
                return eng::Vec2{w.x, w.y};
            },
            enemies, "edge");
    }
    ResManager* res = ResManager::Instance();
    eng::SceneObject* object = res ? res->CreateEnemy({p.x, p.y, 0}) : nullptr;
    if (!object) return;
    // Passes the boss's current look index, so the enemy can match the body chosen by ChangeBody.
    if (Enemy* enemy = object->GetComponent<Enemy>()) enemy->SetBody(_preIndex, inBoss);
}

// Hits on a dead boss are ignored.
void Boss::TakeDamage(float damage, Zeph::TwoDDirection direction) {
    if (!_alive) return;
    // Each hit, the killing one included, is worth the stage number whatever its damage: on stage
    // 7 it adds 7.
    GameSystem::SetScore(GameSystem::Score() + GameSystem::Level());
    _curHp -= damage;
    TakeDamageEffect(direction);
    if (ResManager* res = ResManager::Instance()) res->PlaySFXBossCollision(1);
    if (_curHp > 0) {
        SetBloodImg(HPRatio(), true, false);
        return;
    }
    ArenaFlow::HudGameEnd();
    // The killing blow lands hard: a burst at the frame's heart and a shake on real time,
    // so the slow motion that follows does not dull it.
    EffectManager::CreateEffectBossBroke(eng::Vec3{}, eng::Quat{});
    if (CameraManager* camera = CameraManager::FindInstance()) camera->Shake(kDeathShakeSeconds, kDeathShakeStrength, 30, true);
    // Shells, enemies and obstacles all stop colliding before the slow motion starts, so nothing
    // more is decided while it plays.
    if (ShellManager* shells = ShellManager::Instance()) shells->SetCollisionAll(false);
    if (EnemyManager* enemies = EnemyManager::Instance()) enemies->SetCollisionAll(false);
    if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->SetCollisionAll(false);
    // The boss may be destroyed during the slow motion; the handle then makes the callback do
    // nothing.
    eng::Handle<Boss> self(this);
    if (SimpleAnimator* animator = SimpleAnimator::Instance())
        animator->PlayTimeSlow([self] {
            if (Boss* boss = self.get()) boss->AfterSlow();
        });
    else
        AfterSlow();
    SetBloodImg(HPRatio(), true, false, [] {});
}

// Alive stays true through the slow-down: no hit can arrive, every shell has lost collision.
void Boss::AfterSlow() {
    // Normal speed comes back before the flow is told, so whatever it starts next does not run
    // slowed.
    eng::Time::SetTimeScale(1);
    if (!_inTeach) {
        Die();
    } else {
        Unload();
        ArenaFlow::TeachBossDie();
    }
}

// Cleared before the call, so a hit that lands while the flow moves on is dropped by TakeDamage.
void Boss::Die() {
    _alive = false;
    ArenaFlow::NextLevel();
}

void Boss::TakeDamageEffect(Zeph::TwoDDirection direction) {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) return;
    // Only one shake runs at a time, since two would both write the boss's position.
    animator->StopAnim(_shakeAnim);
    _shakeAnim = {};
    switch (direction) {
    case Zeph::TwoDDirection::Upper: _shakeAnim = animator->PlayBossTopShake(transform(), _originalPos); break;
    case Zeph::TwoDDirection::Right: _shakeAnim = animator->PlayBossRightShake(transform(), _originalPos); break;
    case Zeph::TwoDDirection::Lower: _shakeAnim = animator->PlayBossBottomShake(transform(), _originalPos); break;
    case Zeph::TwoDDirection::Left: _shakeAnim = animator->PlayBossLeftShake(transform(), _originalPos); break;
    default: break; // corners and None: no shake
    }
}

// Any running bar animation is stopped first, so the newest value wins. `callback` runs only at
// the end of an animated change; when the value is set directly, or there is no bar, it is not
// called.
void Boss::SetBloodImg(float fillAmount, bool anim, bool revert, Callback callback) {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (animator) animator->StopAnim(_bloodAnim);
    _bloodAnim = {};
    eng::Image* bar = _bloodImg.get();
    if (!bar) return;
    if (!anim || !animator) {
        bar->SetFillAmount(fillAmount);
        return;
    }
    eng::Outline* outline = bar->GetComponent<eng::Outline>();
    // A hit lights the outline for as long as the bar moves; a refill or drain with revert set
    // leaves it alone. The end handler switches it off in both cases.
    if (!revert && outline) outline->SetEnabled(true);
    // Held by handle because the bar can be destroyed before the animation ends.
    eng::Handle<eng::Outline> outlineHandle(outline);
    _bloodAnim = animator->PlayBossBlood(bar, fillAmount, revert, [outlineHandle, callback = std::move(callback)] {
        if (eng::Outline* o = outlineHandle.get()) o->SetEnabled(false);
        if (callback) callback();
    });
}

void Boss::ChangeBody() {
    const int count = int(_bodyTextures.size());
    if (count == 0) {
        eng::Log::Error("Boss: no body sprites in '_bodyTextures'; the look stays");
        return;
    }
    // With index 0 already in use, the loop below could never draw a different one and would not
    // end.
    if (count == 1 && _preIndex == 0) {
        eng::Log::Warning("Boss: only one body sprite; ChangeBody keeps it");
        return;
    }
    // Draws again until the index differs: with three bodies and 1 in use, a 1 is thrown away and
    // 0 or 2 is taken.
    int i = _preIndex;
    while (i == _preIndex) i = Zeph::RandomHelper::RandomValue(0, count);
    _preIndex = i;
    const size_t k = size_t(i);
    if (eng::Image* img = _bodyImg.get()) img->SetSprite(_bodyTextures[k].path());
    // The other lists may be shorter than the body list; a part without an entry for this index
    // keeps its look.
    if (eng::Image* img = _haloImg.get(); img && k < _haloTextures.size()) img->SetSprite(_haloTextures[k].path());
    if (eng::Transform* marks = _markTF.get(); marks && k < _markTextures.size())
        for (int c = 0; c < marks->childCount(); ++c)
            if (eng::Image* img = marks->GetChild(c)->GetComponent<eng::Image>()) {
                img->SetSprite(_markTextures[k].path());
                img->SetNativeSize();
            }
    if (k < _bgColors.size()) {
        if (SimpleAnimator* animator = SimpleAnimator::Instance())
            if (eng::Image* bg = _background.get()) animator->PlayColorAnim(bg, _bgColors[k], 0.5f, 0, TimeType::UnScale);
        // The camera's clear paints the same colour under everything: a full-screen image
        // costs the software renderer about a frame's budget, the clear nearly nothing. The
        // background image may then stay switched off in the scene data.
        StopRoutine(_cameraTint);
        // Same half second and unscaled time as the background animation, so both change together
        // and slow motion does not stretch them. The earlier tint is stopped first, or two
        // routines would write the camera colour in turn.
        _cameraTint = StartRoutine(TintCamera(_bgColors[k], 0.5f));
        if (GameMask* mask = GameMask::Instance()) mask->SetColor(_bgColors[k]);
    } else {
        eng::Log::Error("Boss: no background colour for body " + std::to_string(i) + " in '_bgColors'");
    }
}

eng::Routine Boss::TintCamera(eng::Color to, float duration) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) co_return;
    eng::Handle<eng::Camera> cam(camera);
    const eng::Color from = camera->backgroundColor;
    for (float t = 0; t < duration; t += TimeManager::UnscaleDeltaTime()) {
        // Tested after every wait, since the camera may have been destroyed between frames.
        if (!cam) co_return;
        cam->backgroundColor = eng::Color::Lerp(from, to, t / duration);
        co_await eng::Wait::NextFrame();
    }
    // The loop ends as soon as t reaches or passes the duration, so the exact end colour is
    // written here.
    if (cam) cam->backgroundColor = to;
}

void Boss::Show() {
    if (eng::AnimationPlayer* anim = _anim.get()) anim->Play("show");
}

void Boss::Hide() {
    if (eng::AnimationPlayer* anim = _anim.get()) anim->Play("hide");
}

void Boss::ShowMarks() {
    if (eng::SceneObject* mark = _mark.get()) mark->SetActive(true);
}

// Walls that are not assigned are skipped.
void Boss::SetWallCollider(bool active) {
    for (eng::BoxCollider2D* wall : {_topCollider.get(), _rightCollider.get(), _bottomCollider.get(), _leftCollider.get()})
        if (wall) wall->SetEnabled(active);
}

// The first tutorial fight: three hit points and a bar filled at once. _inTeach sends the ending
// to the tutorial instead of the next level. Unlike Load, it does not register for updates, so it
// starts no timed spawning.
void Boss::Teaching() {
    SetWallCollider(true);
    _inTeach = true;
    _hp = 3;
    _curHp = 3;
    _alive = true;
    SetBloodImg(1, false, true);
    ShowMarks();
}

// The second tutorial fight has five hit points, refills the bar with an animation and asks for
// ten enemies inside the border. The fifth-stage rule in GenerateEnemy applies here too.
void Boss::Teaching2() {
    SetWallCollider(true);
    _inTeach = true;
    _hp = 5;
    _curHp = 5;
    _alive = true;
    SetBloodImg(1, true, true);
    ShowMarks();
    for (int i = 0; i < 10; ++i) GenerateEnemy(true);
}

void Boss::RunOnce(std::vector<Callback>& listeners) {
    // Taken out first: a listener may add the next round's listeners.
    std::vector<Callback> run = std::move(listeners);
    // A moved-from vector is valid but its contents are unspecified; clearing makes sure no
    // listener is left to run again.
    listeners.clear();
    for (Callback& cb : run)
        if (cb) cb();
}

// Listeners are used up by the call, so one that wants the next show or hide as well must be added
// again.
void Boss::OnBossShow() { RunOnce(bossShow); }
void Boss::OnBossHide() { RunOnce(bossHide); }

void Boss::OnBossArrived() {
    EffectManager::CreateEffectBossDust({0, 0, 0}, eng::Quat::Euler({0, 0, 90}));
    if (ResManager* res = ResManager::Instance()) res->PlaySFXBossShow(1);
}

// Scales the border as it stands, including the notch shift if OnAwake has already made it.
void Boss::Rebuild(eng::Vec2 ratio) { _spawnBorder.Scale(ratio); }
