// A frame of 2,000 scene objects with one per-frame component each, against a plain loop
// of 2,000 virtual calls doing the same work; and instantiating a 20-object template,
// against building the same objects by hand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/frame/engine.h"

namespace {

constexpr int kObjects = 2000;

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

class Spinner : public eng::Component {
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// The reference must make real indirect calls, as the engine's pass does: with one known
// override in this file GCC would otherwise devirtualise and inline the loop body.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively")))
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kObjects; ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& it : items) it->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

// The engine's Update pass alone over 2,000 objects.
void BM_EngineUpdatePass(benchmark::State& state) {
    eng::Engine engine({}, false);
    for (int i = 0; i < kObjects; ++i) engine.world().CreateObject("o")->AddComponent<Spinner>();
    engine.Frame(1.0 / 60); // Start
    for (auto _ : state) {
        engine.world().RunUpdate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineUpdatePass);

// A whole engine frame (every pass, no modules) over 2,000 objects.
void BM_EngineFrame(benchmark::State& state) {
    eng::Engine engine({}, false);
    for (int i = 0; i < kObjects; ++i) engine.world().CreateObject("o")->AddComponent<Spinner>();
    engine.Frame(1.0 / 60);
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineFrame);

class Part : public eng::Component {
public:
    float speed = 0;
    eng::Handle<eng::SceneObject> tip;
    template <class R> static void Reflect(R& r) {
        r.Field("speed", &Part::speed);
        r.Field("tip", &Part::tip);
    }
};

void BM_InstantiateTemplate20(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "ricochet-bench-content";
    std::filesystem::create_directories(dir / "templates");
    {
        std::ofstream f(dir / "templates" / "Twenty.json");
        f << R"({"name": "Root", "components": [{"type": "BenchPart", "speed": 1, "tip": "C0/Tip"}], "children": [)";
        for (int i = 0; i < 19; ++i) {
            if (i) f << ",";
            if (i == 0)
                f << R"({"name": "C0", "children": [{"name": "Tip"}]})";
            else
                f << R"({"name": "C)" << i << R"(", "transform": {"position": [1, 2]}, "components": [{"type": "BenchPart", "speed": 2}]})";
        }
        f << "]}";
    }
    eng::Resources::SetContentRoot(dir.string());
    eng::Engine engine({}, false);
    for (auto _ : state) {
        eng::SceneObject* o = eng::Instantiate("templates/Twenty");
        state.PauseTiming();
        engine.world().Destroy(o);
        engine.world().EndFrame();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateTemplate20)->Unit(benchmark::kMicrosecond);

// The objects the template describes, made in code: what instantiating adds is reading it.
void BM_BuildTwentyByHand(benchmark::State& state) {
    eng::Engine engine({}, false);
    eng::World& w = engine.world();
    for (auto _ : state) {
        eng::SceneObject* root = w.CreateObject("Root");
        auto* part = root->AddComponent<Part>();
        part->speed = 1;
        eng::SceneObject* c0 = w.CreateObject("C0", root);
        eng::SceneObject* tip = w.CreateObject("Tip", c0);
        part->tip = eng::Handle<eng::SceneObject>(tip);
        for (int i = 1; i < 19; ++i) {
            std::string name = "C";
            name += std::to_string(i); // (GCC 12 warns wrongly about "C" + std::to_string(i))
            eng::SceneObject* c = w.CreateObject(name, root);
            c->transform()->SetLocalPosition({1, 2, 0});
            c->AddComponent<Part>()->speed = 2;
        }
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        w.Destroy(root);
        w.EndFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTwentyByHand)->Unit(benchmark::kMicrosecond);

} // namespace

ENG_COMPONENT_AS(Part, "BenchPart");

BENCHMARK_MAIN();
