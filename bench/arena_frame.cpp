// One frame of the arena in play at 1080x1920: the real arena template between four walls at
// the screen's edges (cannon turning with its aiming line, 15 shells with trails, obstacle
// group 2, the effects their contacts make; the boss's look is left out). BM_ArenaDraw draws
// one frame of it with the engine (BM_ArenaDrawSdlQuads without prepared copies);
// BM_SdlReplay sends the same frame's recorded calls through SDL on its own;
// BM_SdlReplayAsCopies writes its quads as SDL_RenderCopyF / SDL_RenderCopyExF; BM_ArenaFrame
// steps and draws, as a frame of play does. The last lines print the ratios of the medians.
// Reference: the engine's frame recorded at the renderer's calls into SDL and replayed through
// SDL alone, checked (or the program fails) to give the engine's pixels, so both draw the same
// picture and the gap is what the engine adds; the copies replay writes it with SDL's sprite calls.
//
//   cmake --preset release -DRICOCHET_BENCH=ON && cmake --build --preset release --target bench_arena_frame
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/release/bench/bench_arena_frame --benchmark_repetitions=9
//       (add --benchmark_report_aggregates_only=true for medians only)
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
    if (!a.renderer->preparedCopies()) {
        // Played for a while first, as in play: prepared copies are made on their second use.
        a.renderer->UsePreparedCopies(true);
        for (int i = 0; i < 240; ++i) {
            a.FireAndStep();
            a.Draw();
        }
    }
    for (auto _ : state) {
        a.FireAndStep();
        a.Draw();
    }
    state.counters["shells"] = double(ShellManager::Instance()->Count());
}

using Pairs = arena_bench::FramePairs<ArenaEngine>;
void BM_ArenaDraw(benchmark::State& state) { Pairs::Draw(state, TheArena(), true); }
void BM_ArenaDrawSdlQuads(benchmark::State& state) { Pairs::Draw(state, TheArena(), false); }
void BM_SdlReplay(benchmark::State& state) { Pairs::Replay(state, TheArena()); }
void BM_SdlReplayAsCopies(benchmark::State& state) { Pairs::ReplayCopies(state, TheArena()); }

} // namespace

BENCHMARK(BM_ArenaDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaDrawSdlQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlReplayAsCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return arena_bench::RunWithRatios(argc, argv,
                                      {{"BM_ArenaDraw", "BM_SdlReplay", "arena draw / SDL replay as recorded"},
                                       {"BM_ArenaDraw", "BM_SdlReplayAsCopies", "arena draw / SDL replay as copies"},
                                       {"BM_ArenaDrawSdlQuads", "BM_SdlReplay", "arena draw without prepared copies / SDL replay as recorded"}});
}
