// 1,000 scale animations running at once, per frame, against a plain loop writing the same
// 1,000 scales. Both run a whole engine frame, so the figure is what the routines add.
//
// On a shared machine run the two side by side and compare medians:
//   taskset -c 2 bench_scale_anims --benchmark_enable_random_interleaving=true
//       --benchmark_repetitions=30 --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "animation/simple_animation.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"

namespace {

constexpr int kTargets = 1000;

struct Host : eng::Component {};

// Writes every target's scale from its Update, as a hand-written animation would.
struct PlainScaler : eng::Component {
    std::vector<eng::Transform*> targets;
    float t = 0;
    void Update() override {
        t += eng::Time::deltaTime();
        const float u = eng::Clamp01(t / 1e6f);
        for (eng::Transform* tf : targets) tf->SetLocalScale(eng::Vec3::Lerp({1, 1, 1}, {2, 2, 2}, u));
    }
};

struct Scene {
    std::unique_ptr<eng::Engine> engine;
    std::vector<eng::Transform*> targets;
    Scene() {
        eng::Options o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o, false);
        for (int i = 0; i < kTargets; ++i) targets.push_back(engine->world().CreateObject("T")->transform());
        engine->Frame(1.0 / 60);
    }
};

void BM_ScaleAnims(benchmark::State& state) {
    Scene s;
    auto* host = s.engine->world().CreateObject("Host")->AddComponent<Host>();
    // Long enough never to end during the run.
    for (eng::Transform* t : s.targets)
        host->StartRoutine(SimpleAnimation::ScaleAnim(t, {2, 2, 2}, 1e6f, 0, TimeType::UnScale));
    for (auto _ : state) s.engine->Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_ScaleAnims)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop(benchmark::State& state) {
    Scene s;
    auto* scaler = s.engine->world().CreateObject("Scaler")->AddComponent<PlainScaler>();
    scaler->targets = s.targets;
    for (auto _ : state) s.engine->Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
