#pragma once
// The main loop. Engine::Frame owns the frame order:
//   scene load -> host messages (OnFrameStart) -> pointer events -> physics steps (components'
//   FixedUpdate, then OnFixedStep: the simulation and contact delivery) -> Update -> routines
//   -> OnAnimate (clips, particles, tweens) -> LateUpdate -> OnRender, GUI pass, OnPresent
//   -> end-of-frame routines -> OnFrameEnd -> destruction of what was destroyed.
// Engine modules (renderer, physics, audio, platform services) plug in as systems.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/frame/frame_tap.h"
#include "engine/frame/options.h"

namespace eng {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}
    // Pointer events go to systems in order until one returns true (consumed).
    virtual bool OnPointer(const PointerEvent& e) { return false; }
    // What this system would take a press at 'screen' for instead of the scene's UI, named for
    // messages (e.g. the overlay of a simulated video); empty when the press would go through.
    virtual std::string CoverAt(Vec2 screen) const { return {}; }
    virtual void OnFixedStep(float step) {}
    virtual void OnAnimate(float dt) {}
    virtual void OnRender() {}
    virtual void OnPresent() {}
    virtual void OnFrameEnd() {}
    virtual void OnFocus(bool focused) {}
    virtual void OnShutdown() {}
};

// A module registers a factory from a static initialiser; the engine makes one system per
// module at start-up, ordered by 'order': every phase runs in that order, except pointer
// events, which reach the highest order first (what draws on top takes input first).
// Orders in use: physics 100, animation 150, audio 200, renderer and UI 300,
// developer GUI 400, platform services and their overlays 500.
struct EngineModule {
    std::string name;
    int order = 0;
    std::function<std::unique_ptr<EngineSystem>(Engine&)> create;
};
namespace EngineModules {
void Register(EngineModule module);
const std::vector<EngineModule>& All();
} // namespace EngineModules

#define ENG_MODULE_CONCAT2(a, b) a##b
#define ENG_MODULE_CONCAT(a, b) ENG_MODULE_CONCAT2(a, b)
#define ENG_ENGINE_MODULE(NAME, ORDER, FACTORY)                                                          \
    static const bool ENG_MODULE_CONCAT(s_eng_module_, __LINE__) = [] {                                  \
        ::eng::EngineModules::Register({NAME, ORDER, FACTORY});                                           \
        return true;                                                                                     \
    }()

class Engine {
public:
    // withModules: create every registered module's system (false for bare test engines).
    explicit Engine(Options options = {}, bool withModules = true);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    World& world() { return *world_; }
    const Options& options() const { return options_; }

    // Adds a system the engine does not own (tests), or one it owns.
    void AddSystem(EngineSystem* system, int order);
    void AddSystem(std::unique_ptr<EngineSystem> system, int order);
    void RemoveSystem(EngineSystem* system);
    template <class T> T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.system)) return t;
        return nullptr;
    }

    void QueuePointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
    // The top-most system's CoverAt that is not empty, in pointer order.
    std::string CoverAt(Vec2 screen) const;
    void SetFocus(bool focused);
    bool focused() const { return focused_; }

    // One frame that took rawSeconds of real time.
    void Frame(double rawSeconds);
    long physicsStepsLastFrame() const { return stepsLastFrame_; }
    // Frames run so far (the number of the next one).
    long frame() const { return frame_; }

    // The tap that sees each frame's input (not owned; null for none).
    void SetFrameTap(FrameTap* tap) { tap_ = tap; }

    // Ends the run after this frame; the drivers return exitCode (the first one asked for).
    void Quit(int exitCode = 0) {
        if (!quit_) exitCode_ = exitCode;
        quit_ = true;
    }
    bool quitRequested() const { return quit_; }
    // The exit code of a headless run whose next scene could not be loaded: the game
    // cannot go on from there, so that is an error, not a finished run.
    static constexpr int kSceneLoadFailed = 5;
    int exitCode() const { return exitCode_; }

private:
    struct Entry {
        EngineSystem* system;
        int order;
        bool owned;
    };
    Options options_;
    std::unique_ptr<World> world_;
    std::vector<Entry> systems_;
    std::vector<std::unique_ptr<EngineSystem>> owned_;
    std::vector<PointerEvent> pointerQueue_;
    double physicsAccumulator_ = 0;
    long stepsLastFrame_ = 0;
    long frame_ = 0;
    FrameTap* tap_ = nullptr;
    bool inFrame_ = false;
    bool focused_ = true;
    bool quit_ = false;
    int exitCode_ = 0;
};

} // namespace eng
