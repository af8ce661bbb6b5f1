// Mixing 32 playing sources for one second of audio, against plain loops that sum the same
// clip buffers into the same stereo output in the same device-sized chunks: straight into
// both channels, and (as the mixer does for its mono sources) into one channel written out
// twice at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/scene_object.h"

namespace {

constexpr int kSources = 32;
constexpr int kChunk = 512;
constexpr int kSecond = 48000;

std::vector<std::shared_ptr<eng::AudioClip>> Clips() {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (int i = 0; i < kSources; ++i) {
        std::vector<float> s(kSecond * 2);
        for (size_t k = 0; k < s.size(); ++k) s[k] = 0.02f * float(std::sin(0.01 * double(k) * (i + 1)));
        clips.push_back(std::make_shared<eng::AudioClip>("c" + std::to_string(i), std::move(s)));
    }
    return clips;
}

void BM_MixerOneSecond32Sources(benchmark::State& state) {
    eng::Options o;
    o.headless = true;
    eng::Engine engine(o, false);
    auto clips = Clips();
    std::vector<eng::AudioSource*> sources;
    for (auto& c : clips) {
        auto* s = engine.world().CreateObject("s", nullptr)->AddComponent<eng::AudioSource>();
        eng::Asset<eng::AudioClip> a;
        a.Set(c->name(), c);
        s->SetClip(a);
        s->SetLoop(true);
        s->SetVolume(0.8f);
        s->Play();
        sources.push_back(s);
    }
    eng::Mixer mixer;
    std::vector<float> out(kChunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < kSecond; done += kChunk) {
            mixer.Mix(out.data(), kChunk);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_MixerOneSecond32Sources)->Unit(benchmark::kMicrosecond);

void BM_PlainSumOneSecond32Buffers(benchmark::State& state) {
    auto clips = Clips();
    std::vector<float> out(kChunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < kSecond; done += kChunk) {
            std::fill(out.begin(), out.end(), 0.0f);
            for (auto& c : clips) {
                const float* src = c->data() + done;
                for (int i = 0; i < kChunk; ++i) {
                    out[2 * i] += src[i];
                    out[2 * i + 1] += src[i];
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_PlainSumOneSecond32Buffers)->Unit(benchmark::kMicrosecond);

void BM_PlainMonoSumOneSecond32Buffers(benchmark::State& state) {
    auto clips = Clips();
    std::vector<float> out(kChunk * 2), sum(kChunk);
    for (auto _ : state) {
        for (int done = 0; done < kSecond; done += kChunk) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (auto& c : clips) {
                const float* src = c->data() + done;
                for (int i = 0; i < kChunk; ++i) sum[i] += src[i];
            }
            for (int i = 0; i < kChunk; ++i) out[2 * i] = out[2 * i + 1] = sum[i];
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_PlainMonoSumOneSecond32Buffers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
