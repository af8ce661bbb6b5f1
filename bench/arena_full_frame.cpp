// One full frame of a stage at load, 1080x1920, as in the scene "Main": the boss (its walls,
// frame, halo, marks and HP bar, taking every bounce), 100 enemies drifting in and spinning,
// the cannon turning with its aiming line, 15 shells with trails, obstacle group 2 and the
// effects their contacts make. BM_ArenaDraw draws one frame of it with the engine
// (BM_ArenaDrawSdlQuads without prepared copies); BM_SdlReplay sends the same frame's
// recorded calls through SDL on its own; BM_SdlReplayAsCopies writes its quads as
// SDL_RenderCopyF / SDL_RenderCopyExF. BM_ArenaFrame steps and draws, as a frame of play
// does; BM_ArenaFrameNoDraw is the same frame without drawing (game logic and physics
// alone); BM_ArenaFrameSdlQuads steps and draws every quad through SDL as it is, without the
// renderer's prepared copies. The last lines print the ratios of the medians.
// Reference: the engine's frame recorded at the renderer's calls into SDL and replayed through
// SDL alone, checked (or the program fails) to give the engine's pixels, so both draw the same
// picture and the gap is what the engine adds; the copies replay writes it with SDL's sprite calls.
//
//   cmake --preset release -DRICOCHET_BENCH=ON && cmake --build --preset release --target bench_arena_full_frame
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/release/bench/bench_arena_full_frame --benchmark_repetitions=9
//       (add --benchmark_report_aggregates_only=true for medians only)
#include "arena/enemy_manager.h"
#include "arena_bench.h"
#include "engine/render/copy_cache.h"
#include "full_arena.h"

namespace {

using arena_bench::FullArena;

FullArena& TheArena() {
    static FullArena* a = new FullArena();
    return *a;
}

void DrawnFrames(benchmark::State& state, bool preparedCopies) {
    FullArena& a = TheArena();
    a.renderer->UsePreparedCopies(preparedCopies);
    // Drawn for a while first, as in play: prepared copies are made on their second use.
    const eng::CopyCache* copies = a.renderer->preparedCopies();
    for (int i = 0; i < (copies && copies->entries() == 0 ? 240 : 2); ++i) {
        a.Frame();
        a.Draw();
    }
    for (auto _ : state) {
        a.Frame();
        a.Draw();
    }
    state.counters["shells"] = double(ShellManager::Instance()->Count());
    state.counters["enemies"] = double(EnemyManager::Instance()->Count());
    arena_bench::CountParticles(state, a.engine->world());
    if (copies) {
        state.counters["copies"] = double(copies->entries());
        state.counters["copyMB"] = double(copies->bytes()) / (1 << 20);
    }
}

void BM_ArenaFrame(benchmark::State& state) { DrawnFrames(state, true); }
void BM_ArenaFrameSdlQuads(benchmark::State& state) { DrawnFrames(state, false); }

// The same frame split: the engine's frame (input to late hooks, physics included) alone.
void BM_ArenaFrameNoDraw(benchmark::State& state) {
    FullArena& a = TheArena();
    for (auto _ : state) a.Frame();
}

using Pairs = arena_bench::FramePairs<FullArena>;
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
BENCHMARK(BM_ArenaFrameSdlQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaFrameNoDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return arena_bench::RunWithRatios(argc, argv,
                                      {{"BM_ArenaDraw", "BM_SdlReplay", "full arena draw / SDL replay as recorded"},
                                       {"BM_ArenaDraw", "BM_SdlReplayAsCopies", "full arena draw / SDL replay as copies"},
                                       {"BM_ArenaDrawSdlQuads", "BM_SdlReplay", "full arena draw without prepared copies / SDL replay as recorded"}});
}
