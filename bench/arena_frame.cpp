// One frame of the arena in play at 1080x1920: the real arena template between four walls at
// the screen's edges (cannon turning with its aiming line, 15 shells with trails, obstacle
// group 2, the effects their contacts make; the boss's look is left out) stepped and drawn by
// the engine, against the same Box2D bodies stepped raw plus the same number of quads,
// particles included, drawn raw through SDL, in the same run. The last line prints engine / raw.
//
//   cmake --preset release -DRICOCHET_BENCH=ON && cmake --build --preset release --target bench_arena_frame
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/release/bench/bench_arena_frame
#include "arena_bench.h"

namespace {

using arena_bench::ArenaEngine;

ArenaEngine& TheArena() {
    static ArenaEngine* a = [] {
        auto* e = new ArenaEngine(R"({"objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "backgroundColor": "#141826"}]},
            {"name": "ResManager", "components": [{"type": "ResManager", "_shell": "arena/Shell"}]},
            {"name": "GameElement", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas"}, {"type": "CanvasControl", "_name": "GameElement"}],
             "children": [{"name": "Arena", "template": "arena/Arena"}]},
            {"name": "Walls", "children": [
             {"name": "Top", "transform": {"position": [0, 10.1]}, "components": [{"type": "BoxCollider2D", "size": [12, 1]}]},
             {"name": "Bottom", "transform": {"position": [0, -10.1]}, "components": [{"type": "BoxCollider2D", "size": [12, 1]}]},
             {"name": "Left", "transform": {"position": [-5.9, 0]}, "components": [{"type": "BoxCollider2D", "size": [1, 21]}]},
             {"name": "Right", "transform": {"position": [5.9, 0]}, "components": [{"type": "BoxCollider2D", "size": [1, 21]}]}]}]})");
        // Fill the arena to the limit and let the trails grow.
        for (int i = 0; i < 60 * 12 && ShellManager::Instance()->Count() < 15; ++i) e->FireAndStep();
        for (int i = 0; i < 60; ++i) e->FireAndStep();
        return e;
    }();
    return *a;
}

void BM_ArenaFrame(benchmark::State& state) {
    ArenaEngine& a = TheArena();
    for (auto _ : state) {
        a.FireAndStep();
        a.Draw();
    }
    state.counters["shells"] = double(ShellManager::Instance()->Count());
}

void BM_RawStepAndDraws(benchmark::State& state) {
    ArenaEngine& a = TheArena();
    arena_bench::Raw raw(a);
    for (auto _ : state) raw.Frame(a.renderer->sdl());
    raw.Count(state);
}

} // namespace

BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStepAndDraws)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return arena_bench::RunWithRatio(argc, argv, "BM_ArenaFrame", "BM_RawStepAndDraws", "arena frame / raw step and draws");
}
