/*
 * Runs the game frame by frame: an Engine owns a World and keeps a list of systems sorted by
 * order, and Frame leads both through input, fixed steps, updates, drawing and cleanup. Modules
 * registered before the engine is built supply systems through their factories. Pointer events
 * gather in a queue and are handed out by the next frame.
 */
#include "engine/frame/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
// Built on first use, so modules can register from static initialisers in whatever order those
// run.
std::vector<EngineModule>& Modules() {
    static std::vector<EngineModule> m;
    return m;
}
// More steps than this in one frame would only make a slow frame slower.
constexpr int kMaxStepsPerFrame = 8;
} // namespace

namespace EngineModules {
void Register(EngineModule module) { Modules().push_back(std::move(module)); }
const std::vector<EngineModule>& All() { return Modules(); }
} // namespace EngineModules

Engine* Engine::Current() { return g_engine; }

Engine::Engine(Options options, bool withModules) : options_(std::move(options)) {
    g_engine = this;
    world_ = std::make_unique<World>();
    World::SetCurrent(world_.get());
    Input::Reset();
    if (withModules) {
        auto modules = Modules();
        std::stable_sort(modules.begin(), modules.end(),
                         [](const EngineModule& a, const EngineModule& b) { return a.order < b.order; });
        for (auto& m : modules)
            if (auto s = m.create(*this)) AddSystem(std::move(s), m.order);
    }
}

Engine::~Engine() {
    // Shutdown comes first, while the world and the listed systems still exist.
    for (auto& e : systems_) e.system->OnShutdown();
    // Scene objects go before the systems they may still refer to.
    world_.reset();
    systems_.clear();
    owned_.clear();
    if (g_engine == this) g_engine = nullptr;
}

void Engine::AddSystem(EngineSystem* system, int order) {
    // Goes behind systems of equal order: into 100, 300, 300 a new 300 lands last and a 200
    // second.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    systems_.insert(it, Entry{system, order, false});
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, int order) {
    EngineSystem* raw = system.get();
    owned_.push_back(std::move(system));
    AddSystem(raw, order);
}

void Engine::RemoveSystem(EngineSystem* system) {
    // Only the list entry goes. An owned system lives on in owned_ until the engine ends; one that
    // is not owned must outlive the current frame, whose copy of the list may still call it.
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [system](const Entry& e) { return e.system == system; }),
                   systems_.end());
}

std::string Engine::CoverAt(Vec2 screen) const {
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
        if (std::string cover = it->system->CoverAt(screen); !cover.empty()) return cover;
    return {};
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    // A change from outside a frame comes from the window: the tap records or overrides it.
    if (!inFrame_ && tap_ && !tap_->ExternalFocus(*this, focused)) return;
    focused_ = focused;
    for (auto& e : systems_) e.system->OnFocus(focused);
    world_->BroadcastFocus(focused);
}

void Engine::Frame(double rawSeconds) {
    World& w = *world_;
    World::SetCurrent(&w);
    inFrame_ = true;
    if (tap_) tap_->BeforeFrame(*this, frame_, rawSeconds, pointerQueue_);
    Time::BeginFrame(rawSeconds);
    if (w.scenePending() && !w.ProcessPendingSceneLoad()) {
        Log::Error("The scene '" + w.failedScene() + "' could not be loaded; the game stays on '" + w.sceneName() +
                   "'" + (options_.headless ? " and the run stops" : ""));
        if (options_.headless) Quit(kSceneLoadFailed);
    }

    auto systems = systems_; // a system may add or remove systems
    for (auto& e : systems) e.system->OnFrameStart();

    Input::BeginFrame();
    // Taken out first, so events queued while these are handled wait for the next frame.
    auto events = std::move(pointerQueue_);
    pointerQueue_.clear();
    for (auto& ev : events) {
        Input::Record(ev);
        // Top-most first: what draws last (overlays, the developer GUI) sees the pointer first.
        for (auto it = systems.rbegin(); it != systems.rend(); ++it)
            if (it->system->OnPointer(ev)) break;
    }

    // Fixed steps of scaled time; none while the time scale is 0.
    float step = Time::fixedDeltaTime();
    // Time left over carries on: with a step of 0.02 s, a frame of 0.05 s runs 2 steps and keeps
    // 0.01. The small tolerance below lets a step run when rounding leaves the sum a hair short.
    physicsAccumulator_ += Time::deltaTime();
    stepsLastFrame_ = 0;
    while (physicsAccumulator_ >= step - 1e-7 && stepsLastFrame_ < kMaxStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++stepsLastFrame_;
        w.RunFixedUpdate();
        for (auto& e : systems) e.system->OnFixedStep(step);
    }
    // Drops a backlog the step limit left: 0.2 s of scaled time asks for 10 steps, 8 run, and the
    // remaining 0.04 s is discarded.
    if (stepsLastFrame_ == kMaxStepsPerFrame && physicsAccumulator_ > step) physicsAccumulator_ = 0;

    w.RunUpdate();
    w.routines().RunFramePass();
    for (auto& e : systems) e.system->OnAnimate(Time::deltaTime());
    w.RunLateUpdate();

    for (auto& e : systems) e.system->OnRender();
    w.RunGUI();
    for (auto& e : systems) e.system->OnPresent();

    w.routines().RunEndOfFramePass();
    for (auto& e : systems) e.system->OnFrameEnd();
    // Comes after the systems' last phase, so objects destroyed during the frame stay in memory
    // while systems may still refer to them.
    w.EndFrame();
    inFrame_ = false;
    if (tap_) tap_->AfterFrame(*this, frame_);
    ++frame_;
}

} // namespace eng
