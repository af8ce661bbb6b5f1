/*
 * Takes at most one step per frame: lift the last press, count down a wait, or look at the game
 * state and press one control. A press is split over two updates, since Press queues the pointer
 * down and stores the position, and the next Update queues the matching up before anything else.
 * Controls are found by handler name, and shots depend on the barrel's line and a patience timer.
 * The delays and patience share one generator, so adding, removing or reordering draws changes the
 * rest of a replay.
 */
#include "game/autoplayer.h"

#include <cmath>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "engine/app/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_system.h"
#include "framework/helpers/engine_bridge.h"

ENG_COMPONENT(Autoplayer);

namespace {

// A shell passing this close to an enemy's centre hits it (enemy and shell radii together).
constexpr float kAutoplayHitWidth = 0.45f;

// Compares the handler name alone, not the object it is bound to; an empty list gives false.
bool AutoplayBound(const std::vector<eng::MethodBinding>& bindings, const std::string& method) {
    for (const auto& b : bindings)
        if (b.method == method) return true;
    return false;
}

// What a player can see and touch: no faded or click-through group above it.
bool AutoplayTouchable(eng::SceneObject* object) {
    // The walk starts at the object itself, and each group is judged by its own alpha: 0.5 passes,
    // 0.49 fails.
    for (eng::SceneObject* o = object; o; o = o->parent())
        if (auto* group = o->GetComponent<eng::CanvasGroup>()) {
            if (group->alpha < 0.5f || !group->blocksRaycasts) return false;
            // Comes after the group's own check, so a group that ignores its parents can still
            // hide the control, but groups further up cannot.
            if (group->ignoreParentGroups) break;
        }
    return true;
}

std::optional<eng::Vec2> AutoplayCentre(eng::SceneObject* object) {
    if (!AutoplayTouchable(object)) return std::nullopt;
    auto* rect = dynamic_cast<eng::RectTransform*>(object->transform());
    if (!rect) return std::nullopt;
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are taken as a diagonal, so their midpoint is the centre: (1,1) and (3,5)
    // give (2,3).
    eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    eng::Vec3 screen = Zeph::Helpers::EngineBridge::WorldToScreen(centre);
    eng::Vec2 size = Zeph::Helpers::EngineBridge::ScreenSize();
    // The far edges are exclusive: at width 1920, x = 1919 is on the screen and 1920 is not.
    if (screen.x < 0 || screen.y < 0 || screen.x >= size.x || screen.y >= size.y) return std::nullopt;
    return eng::Vec2{screen.x, screen.y};
}

} // namespace

bool Autoplayer::PlaceIfAsked(eng::Engine& engine) {
    if (!engine.options().autoplay) return false;
    eng::SceneObject* object = engine.world().CreateObject("Autoplayer");
    object->SetPersistent(true);
    auto* player = object->AddComponent<Autoplayer>();
    // Without a seed option the value is 1, so unseeded runs share one sequence of draws too.
    player->Seed(engine.options().seed.value_or(1));
    eng::Log::Info("autoplayer: playing");
    return true;
}

std::optional<eng::Vec2> Autoplayer::FindControl(const std::string& method) {
    eng::World* world = eng::World::Current();
    if (!world) return std::nullopt;
    for (auto* button : world->FindAll<eng::Button>(false))
        if (button->enabled() && AutoplayBound(button->onClick, method)) return AutoplayCentre(button->sceneObject());
    // Reached when no enabled button is bound to the handler; a binding on down, click or up is
    // enough.
    for (auto* hooks : world->FindAll<eng::PointerHooks>(false))
        if (hooks->enabled() && (AutoplayBound(hooks->onPointerDown, method) || AutoplayBound(hooks->onPointerClick, method) ||
                                 AutoplayBound(hooks->onPointerUp, method)))
            return AutoplayCentre(hooks->sceneObject());
    return std::nullopt;
}

bool Autoplayer::AimingAtEnemy() {
    CannonManager* cannons = CannonManager::Instance();
    BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
    EnemyManager* enemies = EnemyManager::Instance();
    if (!cannon || !cannon->BarrelTF() || !enemies) return false;
    eng::Vec3 from = cannon->BarrelTF()->position();
    eng::Vec3 dir = cannon->BarrelTF()->up();
    for (Enemy* enemy : enemies->Enemies()) {
        if (!enemy || !enemy->Alive()) continue;
        eng::Vec3 to = enemy->transform()->position() - from;
        // Distance ahead along the barrel's up axis, ignoring z. With the barrel at (0,0) pointing
        // (0,1), an enemy at (0.3,5) gives along 5 and across 0.3, inside 0.45, so it counts; one
        // at (0.5,5) does not.
        float along = to.x * dir.x + to.y * dir.y;
        // Across carries no sign of front or back, so without this an enemy behind the cannon
        // would count.
        if (along <= 0) continue;
        float across = std::fabs(to.x * dir.y - to.y * dir.x);
        if (across < kAutoplayHitWidth) return true; // the line runs on past it into the boss's wall
    }
    return false;
}

float Autoplayer::Draw(float min, float max) { return std::uniform_real_distribution<float>(min, max)(_rng); }

void Autoplayer::Press(eng::Vec2 screen) {
    if (eng::Engine* engine = eng::Engine::Current()) engine->QueuePointer({eng::PointerEvent::Type::Down, screen, 0});
    // Holds one press only; Update lifts it before it can press again.
    _releaseAt = screen;
}

void Autoplayer::Tap(eng::Vec2 screen) {
    Press(screen);
    ++_taps;
}

void Autoplayer::Update() {
    float dt = eng::Time::unscaledDeltaTime();
    // Must come before the wait check, or the pointer would stay down until the wait ran out.
    if (_releaseAt) {
        if (eng::Engine* engine = eng::Engine::Current()) engine->QueuePointer({eng::PointerEvent::Type::Up, *_releaseAt, 0});
        _releaseAt.reset();
        return;
    }
    // Counted before the wait check, so patience keeps running while the player waits.
    _sinceShot += dt;
    if (_wait > 0) {
        _wait -= dt;
        return;
    }
    switch (GameSystem::State()) {
    case GameState::Init:
    case GameState::Close:
        if (auto at = FindControl("OnStartButtonClick")) {
            eng::Log::Info("autoplayer: start");
            Tap(*at);
            _wait = 1.0f; // the menu closes and the game screen opens
        } else {
            _wait = Draw(0.3f, 0.6f);
        }
        break;
    case GameState::Setup:
    case GameState::Revive:
        if (auto at = FindControl("OnTapToStartClick")) {
            eng::Log::Info("autoplayer: tap to start");
            Tap(*at);
            // Restarts the patience timer, so the first unaimed shot is timed from this tap.
            _sinceShot = 0;
            _patience = Draw(0.8f, 2.0f);
        }
        _wait = Draw(0.3f, 0.6f); // a player takes a moment before tapping
        break;
    case GameState::Playing: {
        CannonManager* cannons = CannonManager::Instance();
        BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
        if (!cannon || !cannon->FireState() || cannon->ShellCount() <= 0) break;
        // Either reason is enough: with patience 1.2 and no enemy on the line, it fires once 1.2
        // seconds have passed. Breaking here sets no wait, so the aim is checked again next frame.
        if (!AimingAtEnemy() && _sinceShot < _patience) break;
        if (auto at = FindControl("OnFireButtonDown")) {
            // Uses Press rather than Tap, so shots stay out of the tap count.
            Press(*at);
            ++_shots;
            _sinceShot = 0;
            _patience = Draw(0.8f, 2.0f);
            _wait = Draw(0.05f, 0.15f);
        }
        break;
    }
    case GameState::Next:
        if (auto at = FindControl("OnNextLevelButtonClick")) {
            eng::Log::Info("autoplayer: next stage");
            Tap(*at);
            _wait = 2.0f; // the display hides and the boss arrives
        } else {
            _wait = Draw(0.3f, 0.8f);
        }
        break;
    default: break;
    }
}
