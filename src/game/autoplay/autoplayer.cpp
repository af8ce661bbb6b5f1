#include "game/autoplay/autoplayer.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "engine/core/enum_traits.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "engine/platform/overlay.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "framework/helpers/engine_bridge.h"
#include "screens/manager/base_ui.h"
#include "screens/manager/ui_manager.h"
#include "screens/menu/menu_ui.h"
#include "screens/powerup/power_up_button.h"
#include "screens/powerup/power_up_ui.h"
#include "screens/revive/revive_ui.h"

ENG_COMPONENT(Autoplayer);

namespace {

// A shell passing this close to an enemy's centre hits it (enemy and shell radii together).
constexpr float kAutoplayHitWidth = 0.45f;
// Revive videos that would not start (none loaded yet) before the player gives up instead.
constexpr int kAutoplayVideoTries = 3;

bool AutoplayBound(const std::vector<eng::MethodBinding>& bindings, const std::string& method) {
    for (const auto& b : bindings)
        if (b.method == method) return true;
    return false;
}

// What a player can see and touch: no faded or click-through group above it, and its screen
// has come in (a press on a screen still sliding in or out is not what a player does).
bool AutoplayTouchable(eng::SceneObject* object) {
    if (BaseUI* screen = object->GetComponentInParent<BaseUI>(); screen && screen->State() != UIState::Opened)
        return false;
    // Nor a control still holding presses after it came in: the press would be lost.
    if (!eng::CanvasGroup::TakesPresses(object)) return false;
    for (eng::SceneObject* o = object; o; o = o->parent())
        if (auto* group = o->GetComponent<eng::CanvasGroup>()) {
            if (group->alpha < 0.5f || !group->blocksRaycasts) return false;
            if (group->ignoreParentGroups) break;
        }
    return true;
}

// The centre of a control, when a press there would reach it.
std::optional<eng::Vec2> AutoplayReach(eng::World& world, eng::SceneObject* object) {
    if (!AutoplayTouchable(object)) return std::nullopt;
    auto* rect = dynamic_cast<eng::RectTransform*>(object->transform());
    if (!rect) return std::nullopt;
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    eng::Vec3 screen = Zeph::Helpers::EngineBridge::WorldToScreen(centre);
    eng::Vec2 size = Zeph::Helpers::EngineBridge::ScreenSize();
    if (screen.x < 0 || screen.y < 0 || screen.x >= size.x || screen.y >= size.y) return std::nullopt;
    eng::Vec2 at{screen.x, screen.y};
    if (eng::Engine* engine = eng::Engine::Current(); engine && !engine->CoverAt(at).empty()) return std::nullopt;
    eng::SceneObject* hit = eng::PointerRouter::Raycast(world, at);
    if (!hit) return std::nullopt;
    if (hit == object || hit->IsDescendantOf(object)) return at;
    eng::Component *mine = nullptr, *theirs = nullptr;
    eng::PointerRouter::ReceiverOf(object, &mine);
    eng::PointerRouter::ReceiverOf(hit, &theirs);
    if (mine && mine == theirs) return at;
    return std::nullopt; // covered by something else
}

// Controls whose handler a screen attaches in code rather than in its template.
std::optional<eng::Vec2> AutoplayCodeBound(eng::World& world, const std::string& method) {
    if (method != "OnEndGameButtonClick") return std::nullopt;
    for (ReviveUI* revive : world.FindAll<ReviveUI>(false))
        if (eng::PointerHooks* hooks = revive->_endGameButton.get(); hooks && hooks->enabled())
            if (auto at = AutoplayReach(world, hooks->sceneObject())) return at;
    return std::nullopt;
}

// The menu's three figures as shown, for the log.
std::string AutoplayMenuShows() {
    eng::World* world = eng::World::Current();
    if (!world) return {};
    for (MenuUI* menu : world->FindAll<MenuUI>(false)) {
        std::string shown;
        for (eng::Text* t : {menu->_levelText.get(), menu->_bestText.get(), menu->_coinText.get()})
            if (t) shown += (shown.empty() ? "'" : ", '") + t->text() + "'";
        if (!shown.empty()) return " (the menu shows " + shown + ")";
    }
    return {};
}

// Which power-up wins a tie of prices: shells keep a run going, so they come first.
constexpr CannonPowerUpType kAutoplaySpendOrder[] = {
    CannonPowerUpType::ShellCount, CannonPowerUpType::Level,        CannonPowerUpType::FireRate,
    CannonPowerUpType::Shield,     CannonPowerUpType::Item_ShellRecover, CannonPowerUpType::Item_Chance,
    CannonPowerUpType::Item_Boom};

int AutoplaySpendRank(CannonPowerUpType type) {
    for (size_t i = 0; i < std::size(kAutoplaySpendOrder); ++i)
        if (kAutoplaySpendOrder[i] == type) return int(i);
    return int(std::size(kAutoplaySpendOrder));
}

// The power-up screen unless it is closed.
PowerUpUI* AutoplayPowerUpScreen() {
    UIManager* ui = UIManager::InstanceIfCreated(); // asking Instance() would make one
    auto* screen = ui ? ui->GetUI<PowerUpUI>(UIType::PowerUp) : nullptr;
    if (!screen) return nullptr;
    const UIState state = screen->State();
    return state == UIState::Opening || state == UIState::Opened || state == UIState::Closing ? screen : nullptr;
}

// A price as the row shows it; none when the row shows no price (at its limit, or hidden).
std::optional<int32_t> AutoplayShownPrice(PowerUpButton* row) {
    eng::Text* text = row->costText();
    if (!text || !text->sceneObject()->activeInHierarchy()) return std::nullopt;
    const std::string& shown = text->text();
    int32_t price = 0;
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), price);
    if (ec != std::errc() || end != shown.data() + shown.size()) return std::nullopt;
    return price;
}

} // namespace

bool Autoplayer::PlaceIfAsked(eng::Engine& engine) {
    if (!engine.options().autoplay) return false;
    eng::SceneObject* object = engine.world().CreateObject("Autoplayer");
    object->SetPersistent(true);
    auto* player = object->AddComponent<Autoplayer>();
    player->Seed(engine.options().seed.value_or(1));
    if (engine.options().autoplaySpend) {
        Habits habits;
        habits.spend = true;
        player->SetHabits(habits);
    }
    eng::Log::Info(std::string("autoplayer: playing") + (engine.options().autoplaySpend ? ", spending its coins" : ""));
    return true;
}

std::optional<eng::Vec2> Autoplayer::FindControl(const std::string& method) {
    eng::World* world = eng::World::Current();
    if (!world) return std::nullopt;
    eng::Canvas::RefreshAll(); // where the controls are this frame
    // Several screens may bind the same handler name; the first one a press reaches counts.
    for (auto* button : world->FindAll<eng::Button>(false))
        if (button->enabled() && button->IsInteractable() && AutoplayBound(button->onClick, method))
            if (auto at = AutoplayReach(*world, button->sceneObject())) return at;
    for (auto* hooks : world->FindAll<eng::PointerHooks>(false))
        if (hooks->enabled() && (AutoplayBound(hooks->onPointerDown, method) || AutoplayBound(hooks->onPointerClick, method) ||
                                 AutoplayBound(hooks->onPointerUp, method)))
            if (auto at = AutoplayReach(*world, hooks->sceneObject())) return at;
    return AutoplayCodeBound(*world, method);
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
        float along = to.x * dir.x + to.y * dir.y;
        if (along <= 0) continue;
        float across = std::fabs(to.x * dir.y - to.y * dir.x);
        if (across < kAutoplayHitWidth) return true; // the line runs on past it into the boss's wall
    }
    return false;
}

float Autoplayer::Draw(float min, float max) { return std::uniform_real_distribution<float>(min, max)(_rng); }

void Autoplayer::Press(eng::Vec2 screen) {
    if (eng::Engine* engine = eng::Engine::Current()) engine->QueuePointer({eng::PointerEvent::Type::Down, screen, 0});
    _releaseAt = screen;
}

void Autoplayer::Tap(eng::Vec2 screen) {
    Press(screen);
    ++_taps;
}

// A simulated ad over the game: videos are watched to the end for their reward, an
// interstitial is closed as soon as it lets the player. True while one is shown.
bool Autoplayer::WatchOverlay() {
    eng::TimedOverlay* top = eng::Platform::Overlays().top();
    if (!top) return false;
    if (top->settings().title == eng::TimedOverlay::Settings::Interstitial(0, 0).title && top->controlReady()) {
        eng::ScreenRect r = top->controlRect();
        eng::Log::Info("autoplayer: closes the interstitial");
        Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        _wait = Draw(0.3f, 0.8f);
    } else {
        _wait = 0.25f;
    }
    return true;
}

// A gift that has filled up is taken when it is in view.
bool Autoplayer::TakeGift() {
    auto at = FindControl("Take");
    if (!at) return false;
    eng::Log::Info("autoplayer: takes the gift");
    Tap(*at);
    _wait = Draw(1.0f, 1.5f);
    return true;
}

// On a display that offers a bonus video: decides once whether to watch it, takes in the
// figures a moment, then presses the video's button. True while busy with it.
bool Autoplayer::BonusVideoFirst(float lookMin, float lookMax) {
    if (!_decided) {
        _decided = true;
        _wantVideo = Chance(_habits.bonusVideo);
        _wait = Draw(lookMin, lookMax);
        return true;
    }
    if (!_wantVideo) return false;
    _wantVideo = false;
    auto at = FindControl("OnAdButtonClick");
    if (!at) return false;
    eng::Log::Info("autoplayer: bonus video");
    Tap(*at);
    _wait = 1.0f;
    return true;
}

// Opens the power-up screen, once per menu visit or stage-complete display, when the banked
// coins (shown on both) reach the cheapest price seen on it. True when it pressed.
bool Autoplayer::OpenPowerUps(const char* from) {
    if (!_habits.spend || _shopChecked) return false;
    auto at = FindControl("OnPowerUpButtonClick");
    if (!at) return false; // not shown yet
    _shopChecked = true;
    if (GameSystem::State() == GameState::Next && !Chance(_habits.shortcut)) return false;
    if (_cheapestSeen >= 0 && DataSystem::Coin() < _cheapestSeen) return false;
    eng::Log::Info(std::string("autoplayer: power-ups from the ") + from);
    Tap(*at);
    _wait = 1.0f;
    return true;
}

// On the power-up screen: takes it in, presses the cheapest row it can press, and closes it
// once none can be pressed. True while the screen is up.
bool Autoplayer::Shop() {
    PowerUpUI* screen = AutoplayPowerUpScreen();
    if (!screen) {
        _shopSeen = false;
        return false;
    }
    if (screen->State() != UIState::Opened) {
        _wait = 0.2f;
        return true;
    }
    if (!_shopSeen) {
        _shopSeen = true;
        _wait = Draw(0.6f, 1.2f); // the rows are read before the first press
        return true;
    }
    eng::World* world = eng::World::Current();
    if (!world) return true;
    eng::Canvas::RefreshAll();
    PowerUpButton* pick = nullptr;
    int32_t pickPrice = 0;
    std::optional<eng::Vec2> pickAt;
    _cheapestSeen = -1;
    for (PowerUpButton* row : world->FindAll<PowerUpButton>(false)) {
        if (row->sceneObject()->GetComponentInParent<PowerUpUI>(true) != screen) continue;
        auto price = AutoplayShownPrice(row);
        if (!price) continue;
        if (_cheapestSeen < 0 || *price < _cheapestSeen) _cheapestSeen = *price;
        eng::PointerHooks* buy = row->buyControl();
        if (!buy || !buy->enabled()) continue;
        auto at = AutoplayReach(*world, buy->sceneObject());
        if (!at) continue;
        if (!pick || *price < pickPrice || (*price == pickPrice && AutoplaySpendRank(row->type()) < AutoplaySpendRank(pick->type()))) {
            pick = row;
            pickPrice = *price;
            pickAt = at;
        }
    }
    if (pick) {
        eng::Log::Info("autoplayer: buys " + std::string(eng::EnumName(pick->type())) + " for " + std::to_string(pickPrice));
        Tap(*pickAt);
        _wait = Draw(0.8f, 1.3f); // the purchase burst plays and the row comes back
        return true;
    }
    if (auto at = FindControl("OnExitButtonClick")) {
        eng::Log::Info("autoplayer: leaves the power-up screen");
        Tap(*at);
        _wait = 1.0f;
    } else {
        _wait = Draw(0.3f, 0.6f);
    }
    return true;
}

void Autoplayer::OnStageComplete() {
    if (BonusVideoFirst(0.6f, 1.4f)) return; // the display comes in and the coins count up
    if (TakeGift()) return;
    if (OpenPowerUps("stage-complete panel")) return;
    if (auto at = FindControl("OnNextLevelButtonClick")) {
        eng::Log::Info("autoplayer: next stage");
        Tap(*at);
        _wait = 2.0f; // the display hides and the boss arrives
    } else {
        _wait = Draw(0.3f, 0.8f);
    }
}

// The revive screen, or the settlement screen once the run is settled.
void Autoplayer::AfterLoss() {
    if (auto home = FindControl("OnBackHomeClick")) {
        if (BonusVideoFirst(1.0f, 2.0f)) return; // the figures come in and the coins count up
        eng::Log::Info("autoplayer: home");
        Tap(*home);
        _wait = 1.5f;
        return;
    }
    if (GameSystem::State() != GameState::End) {
        _wait = Draw(0.3f, 0.6f); // settled: the settlement screen is on its way
        return;
    }
    auto revive = FindControl("OnReviveButtonClick");
    if (!revive) {
        _wait = Draw(0.3f, 0.6f);
        return;
    }
    if (!_decided) {
        _decided = true;
        const auto& odds = _habits.revive;
        const size_t used = size_t(std::max(0, GameSystem::ReviveCount));
        _wantVideo = !odds.empty() && Chance(odds[std::min(used, odds.size() - 1)]);
        _videoTries = 0;
        _wait = Draw(0.6f, 1.5f); // a moment to take in the loss
        return;
    }
    if (_wantVideo && _videoTries < kAutoplayVideoTries) {
        ++_videoTries;
        eng::Log::Info("autoplayer: revive video");
        Tap(*revive);
        _wait = Draw(1.0f, 2.0f); // a video starts, or a toast says none is ready
        return;
    }
    if (auto at = FindControl("OnEndGameButtonClick")) {
        eng::Log::Info("autoplayer: give up");
        Tap(*at);
        _wait = 1.0f;
    } else {
        _wait = Draw(0.3f, 0.6f);
    }
}

void Autoplayer::LateUpdate() {
    if (GameSystem::State() == GameState::None) return; // the player data is not loaded yet
    if (DataSystem::Coin() == _loggedCoins && DataSystem::Stage() == _loggedStage) return;
    _loggedCoins = DataSystem::Coin();
    _loggedStage = DataSystem::Stage();
    eng::Log::Info("autoplayer: " + std::to_string(_loggedCoins) + " coins banked, best stage " +
                   std::to_string(_loggedStage));
}

void Autoplayer::Update() {
    float dt = eng::Time::unscaledDeltaTime();
    if (_releaseAt) {
        if (eng::Engine* engine = eng::Engine::Current()) engine->QueuePointer({eng::PointerEvent::Type::Up, *_releaseAt, 0});
        _releaseAt.reset();
        return;
    }
    _sinceShot += dt;
    if (_wait > 0) {
        _wait -= dt;
        return;
    }
    if (WatchOverlay()) return;
    if (AutoplayTutorial::Running()) {
        if (auto at = _tutorial.Look(dt)) Tap(*at);
        return;
    }
    // The coin page (a gift or a bonus counted up) closes on a tap once it has come in.
    if (auto at = FindControl("OnTap")) {
        eng::Log::Info("autoplayer: closes the coin page");
        Tap(*at);
        _wait = Draw(0.5f, 1.0f);
        return;
    }
    const GameState state = GameSystem::State();
    if (state != _seenState) {
        _seenState = state;
        _decided = false;
        _shopChecked = false;
    }
    if (_habits.spend && Shop()) return;
    switch (state) {
    case GameState::Init:
    case GameState::Close:
        if (TakeGift()) break;
        if (OpenPowerUps("menu")) break;
        if (auto at = FindControl("OnStartButtonClick")) {
            eng::Log::Info("autoplayer: start" + AutoplayMenuShows());
            Tap(*at);
            ++_runs;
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
            _sinceShot = 0;
            _patience = Draw(0.8f, 2.0f);
        }
        _wait = Draw(0.3f, 0.6f); // a player takes a moment before tapping
        break;
    case GameState::Playing: {
        CannonManager* cannons = CannonManager::Instance();
        BaseCannon* cannon = cannons ? cannons->CurCannon() : nullptr;
        if (!cannon || !cannon->FireState() || cannon->ShellCount() <= 0) break;
        if (!AimingAtEnemy() && _sinceShot < _patience) break;
        if (auto at = FindControl("OnFireButtonDown")) {
            Press(*at);
            ++_shots;
            _sinceShot = 0;
            _patience = Draw(0.8f, 2.0f);
            _wait = Draw(0.05f, 0.15f);
        }
        break;
    }
    case GameState::Next: OnStageComplete(); break;
    case GameState::End:
    case GameState::Settlement: AfterLoss(); break;
    case GameState::Pause:
        // Paused with the settings over the run: back to it.
        if (auto at = FindControl("OnBackButtonClick")) {
            eng::Log::Info("autoplayer: back to the run");
            Tap(*at);
            _wait = 1.0f;
        } else {
            _wait = Draw(0.3f, 0.6f);
        }
        break;
    default: break;
    }
}
