#pragma once
// What the arena frame benchmarks share: the engine with the arena loaded and the cannon
// firing (arena_engine.h), one of its frames recorded and replayed through SDL on its own (checked to give
// the engine's pixels), and the report that ends with the ratios of medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "arena_engine.h"
#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/enemy.h"
#include "arena/obstacle_manager.h"
#include "arena/shell_manager.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/copy_cache.h"
#include "engine/render/draw_recording.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_mapping.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"

namespace arena_bench {

// One recorded engine frame sent through SDL on its own (see eng::DrawRecording). As
// recorded: every clear, viewport and geometry call as the renderer made it, and each prepared
// copy the renderer blended itself as an SDL_RenderCopy of a texture holding the same pixels,
// tinted with SDL's colour and alpha modulation. As copies: each quad that is a plain
// rectangle of its texture (and each prepared copy's quad) as SDL_RenderCopyF, or
// SDL_RenderCopyExF when turned or mirrored, the rest as geometry: how a programmer
// drawing sprites with SDL alone would write the frame.
struct SdlReplay {
    SDL_Renderer* sdl;
    eng::DrawRecording recording;
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        SDL_Color color;
    };
    struct Step {
        const eng::RecordedDraw* draw = nullptr; // as recorded
        SDL_Texture* blitTexture = nullptr;      // for a recorded blit
        bool isCopy = false;
        Copy copy{};
        std::vector<SDL_Vertex> vertices; // geometry between copies
        std::vector<int> indices;
    };
    std::vector<Step> asRecorded, asCopies;
    std::vector<SDL_Texture*> owned, tinted;
    int quads = 0, copies = 0;

    SdlReplay(SDL_Renderer* r, eng::DrawRecording rec) : sdl(r), recording(std::move(rec)) {
        for (const eng::RecordedDraw& d : recording.draws) {
            Step s;
            s.draw = &d;
            if (d.kind == eng::RecordedDraw::Kind::Blit) {
                SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, d.width, d.height);
                SDL_UpdateTexture(t, nullptr, d.pixels->data(), d.width * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                owned.push_back(t);
                s.blitTexture = t;
            }
            asRecorded.push_back(std::move(s));
        }
        for (const eng::RecordedDraw& d : recording.draws) {
            if (d.kind == eng::RecordedDraw::Kind::Blit) {
                eng::RecordedDraw::Vertex v[4];
                for (int k = 0; k < 4; ++k) {
                    const eng::DrawVertex& c = d.quad[k];
                    v[k] = {c.position.x, c.position.y, d.r, d.g, d.b, d.a, c.uv.x, c.uv.y};
                }
                if (!AddQuad(d.texture, v))
                    for (int k : {0, 1, 2, 0, 2, 3}) AddVertex(d.texture, v[k]);
            } else if (d.kind == eng::RecordedDraw::Kind::Geometry) {
                static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
                size_t i = 0;
                for (; i < d.indices.size(); i += 6) {
                    bool quad = i + 6 <= d.indices.size();
                    const int b = quad ? d.indices[i] : 0;
                    for (int k = 0; quad && k < 6; ++k) quad = d.indices[i + size_t(k)] == b + kQuad[k];
                    if (quad && AddQuad(d.texture, &d.vertices[size_t(b)])) continue;
                    for (size_t k = i; k < std::min(i + 6, d.indices.size()); ++k) AddVertex(d.texture, d.vertices[size_t(d.indices[k])]);
                }
            } else {
                Step s;
                s.draw = &d;
                asCopies.push_back(std::move(s));
            }
        }
    }
    ~SdlReplay() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    }
    SdlReplay(const SdlReplay&) = delete;
    SdlReplay& operator=(const SdlReplay&) = delete;

    // Geometry goes on into the last step while it has the same texture.
    void AddVertex(SDL_Texture* t, const eng::RecordedDraw::Vertex& v) {
        if (asCopies.empty() || asCopies.back().isCopy || !asCopies.back().draw ||
            asCopies.back().draw->texture != t || asCopies.back().draw->kind != eng::RecordedDraw::Kind::Geometry) {
            Step s;
            s.draw = &geometryOf(t);
            asCopies.push_back(std::move(s));
        }
        Step& s = asCopies.back();
        s.indices.push_back(int(s.vertices.size()));
        s.vertices.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    }
    // A placeholder draw naming the texture of geometry written out again.
    std::vector<std::unique_ptr<eng::RecordedDraw>> placeholders;
    const eng::RecordedDraw& geometryOf(SDL_Texture* t) {
        auto d = std::make_unique<eng::RecordedDraw>();
        d->kind = eng::RecordedDraw::Kind::Geometry;
        d->texture = t;
        placeholders.push_back(std::move(d));
        return *placeholders.back();
    }
    // A quad of one colour covering a whole-texel rectangle of its texture becomes a copy.
    bool AddQuad(SDL_Texture* t, const eng::RecordedDraw::Vertex* v) {
        ++quads;
        int tw = 0, th = 0;
        if (!t || SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return false;
        for (int k = 1; k < 4; ++k)
            if (v[k].r != v[0].r || v[k].g != v[0].g || v[k].b != v[0].b || v[k].a != v[0].a) return false;
        const float e1x = v[1].x - v[0].x, e1y = v[1].y - v[0].y, e2x = v[3].x - v[0].x, e2y = v[3].y - v[0].y;
        const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
        if (w <= 0 || h <= 0 || std::fabs(v[2].x - (v[1].x + e2x)) + std::fabs(v[2].y - (v[1].y + e2y)) > 0.01f ||
            std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h)
            return false;
        if (v[1].v != v[0].v || v[3].u != v[0].u || v[2].u != v[1].u || v[2].v != v[3].v) return false;
        const float u0 = v[0].u * float(tw), u1 = v[1].u * float(tw), v0 = v[0].v * float(th), v1 = v[3].v * float(th);
        SDL_Rect src{int(std::lround(std::min(u0, u1))), int(std::lround(std::min(v0, v1))),
                     int(std::lround(std::fabs(u1 - u0))), int(std::lround(std::fabs(v1 - v0)))};
        if (src.w < 1 || src.h < 1 || std::fabs(float(src.x) - std::min(u0, u1)) > 1e-3f ||
            std::fabs(float(src.y) - std::min(v0, v1)) > 1e-3f || std::fabs(float(src.w) - std::fabs(u1 - u0)) > 1e-3f ||
            std::fabs(float(src.h) - std::fabs(v1 - v0)) > 1e-3f)
            return false;
        const bool mirrored = e1x * e2y - e1y * e2x < 0;
        int flip = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (((v1 < v0) != mirrored) ? SDL_FLIP_VERTICAL : 0);
        const float cx = (v[0].x + v[2].x) / 2, cy = (v[0].y + v[2].y) / 2;
        Step s;
        s.isCopy = true;
        s.copy = {t, src, {cx - w / 2, cy - h / 2, w, h}, std::atan2(double(e1y), double(e1x)) * 180.0 / 3.14159265358979323846,
                  SDL_RendererFlip(flip), {v[0].r, v[0].g, v[0].b, v[0].a}};
        if (std::find(tinted.begin(), tinted.end(), t) == tinted.end()) tinted.push_back(t);
        asCopies.push_back(std::move(s));
        ++copies;
        return true;
    }

    void Basic(const eng::RecordedDraw& d) {
        using K = eng::RecordedDraw::Kind;
        switch (d.kind) {
        case K::Viewport: {
            SDL_Rect vp{d.x, d.y, d.width, d.height};
            SDL_RenderSetViewport(sdl, &vp);
            break;
        }
        case K::Clear:
            SDL_SetRenderDrawColor(sdl, d.r, d.g, d.b, d.a);
            SDL_RenderClear(sdl);
            break;
        case K::FillRect: {
            SDL_Rect all{d.x, d.y, d.width, d.height};
            SDL_SetRenderDrawColor(sdl, d.r, d.g, d.b, d.a);
            SDL_SetRenderDrawBlendMode(sdl, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(sdl, &all);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            break;
        }
        default:
            break;
        }
    }
    void DrawAsRecorded() {
        for (const Step& s : asRecorded) {
            const eng::RecordedDraw& d = *s.draw;
            if (d.kind == eng::RecordedDraw::Kind::Geometry) {
                SDL_RenderGeometry(sdl, d.texture, reinterpret_cast<const SDL_Vertex*>(d.vertices.data()),
                                   int(d.vertices.size()), d.indices.data(), int(d.indices.size()));
            } else if (d.kind == eng::RecordedDraw::Kind::Blit) {
                SDL_SetTextureColorMod(s.blitTexture, d.r, d.g, d.b);
                SDL_SetTextureAlphaMod(s.blitTexture, d.a);
                SDL_Rect dst{d.x, d.y, d.width, d.height};
                SDL_RenderCopy(sdl, s.blitTexture, nullptr, &dst);
            } else {
                Basic(d);
            }
        }
        SDL_RenderFlush(sdl);
    }
    void DrawAsCopies() {
        for (const Step& s : asCopies) {
            if (s.isCopy) {
                const Copy& c = s.copy;
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                if (c.angle == 0 && c.flip == SDL_FLIP_NONE) SDL_RenderCopyF(sdl, c.texture, &c.src, &c.dst);
                else SDL_RenderCopyExF(sdl, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
            } else if (!s.vertices.empty()) {
                SDL_RenderGeometry(sdl, s.draw->texture, s.vertices.data(), int(s.vertices.size()), s.indices.data(),
                                   int(s.indices.size()));
            } else {
                Basic(*s.draw);
            }
        }
        // The engine's textures carry no modulation of their own.
        for (SDL_Texture* t : tinted) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        SDL_RenderFlush(sdl);
    }
};

// The picture in the renderer's target now, ARGB.
inline std::vector<uint32_t> Pixels(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    SDL_RenderFlush(r);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
}

struct Difference {
    size_t pixels = 0;
    int most = 0; // the largest difference of one channel
};
inline Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++d.pixels;
        for (int shift = 0; shift < 32; shift += 8)
            d.most = std::max(d.most, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
    }
    return d;
}

// The engine's frame as it stands, drawn through SDL alone (no prepared copies) with a
// recording attached, and both replays of it, checked: the replay as recorded must give the
// engine's pixels exactly. The frame drawn with prepared copies is compared with it too. When
// the arena has moved on since the last recording, records again.
struct Recorded {
    std::unique_ptr<SdlReplay> replay;
    long frame = -1;
    Difference copies;         // the replay as copies against the engine's frame
    Difference preparedCopies; // the engine's frame with prepared copies against it
    int recordings = 0;        // each checked

    void Ensure(ArenaEngine& a) {
        if (replay && frame == a.frames) return;
        replay.reset();
        SDL_Renderer* sdl = a.renderer->sdl();
        a.renderer->UsePreparedCopies(true);
        for (int i = 0; i < 2; ++i) a.Draw(); // copies are made on their second use
        const std::vector<uint32_t> prepared = Pixels(sdl);
        a.renderer->UsePreparedCopies(false);
        eng::DrawRecording rec;
        a.renderer->Record(&rec);
        a.Draw();
        a.renderer->Record(nullptr);
        const std::vector<uint32_t> engine = Pixels(sdl);
        replay = std::make_unique<SdlReplay>(sdl, std::move(rec));
        replay->DrawAsRecorded();
        const Difference same = Compare(engine, Pixels(sdl));
        if (same.pixels != 0) {
            std::fprintf(stderr,
                         "FAILED: the SDL replay of the engine's frame differs in %zu pixels (by up to %d); "
                         "its figures would compare different pictures\n",
                         same.pixels, same.most);
            std::exit(1);
        }
        replay->DrawAsCopies();
        copies = Compare(engine, Pixels(sdl));
        preparedCopies = Compare(engine, prepared);
        frame = a.frames;
        ++recordings;
    }
};

inline Recorded& TheRecording() {
    static Recorded r;
    return r;
}

inline void CountReplay(benchmark::State& state, const Recorded& r) {
    state.counters["draws"] = double(r.replay->recording.draws.size());
    state.counters["quads"] = double(r.replay->quads);
    state.counters["asCopies"] = double(r.replay->copies);
    state.counters["copyDiffPx"] = double(r.copies.pixels);
}

// The benchmarks every arena frame program has, on its arena.
template <class Arena> struct FramePairs {
    // With prepared copies, as the game draws, or without: then exactly the replay's picture.
    static void Draw(benchmark::State& state, Arena& a, bool preparedCopies) {
        TheRecording().Ensure(a);
        a.renderer->UsePreparedCopies(preparedCopies);
        for (int i = 0; i < 2; ++i) a.Draw(); // the same frame again: every copy it uses is made
        for (auto _ : state) a.Draw();
        if (const eng::CopyCache* c = a.renderer->preparedCopies()) state.counters["copies"] = double(c->entries());
    }
    static void Replay(benchmark::State& state, Arena& a) {
        Recorded& r = TheRecording();
        r.Ensure(a);
        for (auto _ : state) r.replay->DrawAsRecorded();
        CountReplay(state, r);
    }
    static void ReplayCopies(benchmark::State& state, Arena& a) {
        Recorded& r = TheRecording();
        r.Ensure(a);
        for (auto _ : state) r.replay->DrawAsCopies();
        CountReplay(state, r);
    }
};

inline void CountParticles(benchmark::State& state, eng::World& w) {
    size_t particles = 0;
    for (auto* pe : w.FindAll<eng::ParticleEmitter>(false)) particles += pe->particles().size();
    state.counters["particles"] = double(particles);
}

// Keeps each benchmark's median time per iteration over its repetitions (the aggregate when
// there are repetitions, else the median of the runs seen) for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> runs;
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& rs) override {
        for (const Run& run : rs) {
            if (run.run_type == Run::RT_Iteration) runs[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(rs);
    }
    bool Median(const std::string& name, double& out) {
        if (auto it = medians.find(name); it != medians.end()) return out = it->second, true;
        auto it = runs.find(name);
        if (it == runs.end() || it->second.empty()) return false;
        std::vector<double> v = it->second;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        out = v[v.size() / 2];
        return true;
    }
};

struct Ratio {
    const char* top;
    const char* bottom;
    const char* label;
};

// Runs the registered benchmarks and prints "label: top / bottom" of the medians for each
// ratio whose two sides ran.
inline int RunWithRatios(int argc, char** argv, std::initializer_list<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Ratio& r : ratios) {
        double top = 0, bottom = 0;
        if (reporter.Median(r.top, top) && reporter.Median(r.bottom, bottom) && bottom > 0)
            std::printf("%s: %.2f (medians %.3f / %.3f ms)\n", r.label, top / bottom, top, bottom);
    }
    const Recorded& rec = TheRecording();
    if (rec.replay)
        std::printf("SDL replay as recorded: identical to the engine's frame drawn through SDL (frames recorded: %d, each "
                    "checked); in the last, as copies: %zu pixels differ, by up to %d; the engine's frame with prepared "
                    "copies: %zu pixels differ, by up to %d\n",
                    rec.recordings, rec.copies.pixels, rec.copies.most, rec.preparedCopies.pixels, rec.preparedCopies.most);
    benchmark::Shutdown();
    return 0;
}

} // namespace arena_bench
