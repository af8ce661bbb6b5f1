// One update pass over 1,000 registered objects against a plain loop making the same
// virtual calls. The objects are components, as in the game, so the pass also pays for its
// check that each object still exists. Two kinds of object alternate, as the game's cannon,
// boss, enemies and shells do, so neither loop can turn the calls into direct ones.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "framework/update/update_manager.h"

using Zeph::IUpdatable;
using Zeph::UpdateManager;

namespace {

constexpr int kObjects = 1000;

struct Mover : eng::Component, IUpdatable {
    float position = 0;
    float speed = 1;
    void UpdateMe() override { position += speed * 0.016f; }
};

struct Spinner : eng::Component, IUpdatable {
    float angle = 0;
    void UpdateMe() override { angle -= 90 * 0.016f; }
};

struct Scene {
    eng::World world;
    std::vector<IUpdatable*> plain;
    UpdateManager* manager = nullptr;
    Scene() {
        eng::World::SetCurrent(&world);
        UpdateManager::ResetForTesting();
        manager = UpdateManager::Instance();
        for (int i = 0; i < kObjects; ++i) {
            eng::SceneObject* o = world.CreateObject("Object");
            IUpdatable* u = i % 2 ? static_cast<IUpdatable*>(o->AddComponent<Spinner>()) : o->AddComponent<Mover>();
            plain.push_back(u);
            UpdateManager::RegisterUpdatable(u);
        }
    }
    ~Scene() { UpdateManager::ResetForTesting(); }
};

void BM_UpdateManagerPass(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.manager->Update();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(scene.plain[0]);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        for (IUpdatable* u : scene.plain) u->UpdateMe();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(scene.plain[0]);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

} // namespace

BENCHMARK(BM_UpdateManagerPass);
BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK_MAIN();
