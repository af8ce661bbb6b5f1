// Mixing 32 looping sources for one second of audio, against plain loops that sum the same
// clip buffers times the sources' volume into the same stereo output in the same
// device-sized chunks, going round each two-second clip as the mixer does: straight into
// both channels, and (as the mixer does for its mono sources) into one channel written out
// twice at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/scene_object.h"
#include "engine/frame/engine.h"

namespace {

constexpr int kSources = 32;
constexpr int kChunk = 512;
constexpr int kSecond = 48000;
constexpr float kVolume = 0.8f;

std::vector<std::shared_ptr<eng::AudioClip>> Clips() {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (int i = 0; i < kSources; ++i) {
        std::vector<float> s(kSecond * 2);
        for (size_t k = 0; k < s.size(); ++k) s[k] = 0.02f * float(std::sin(0.01 * double(k) * (i + 1)));
        std::string name = "c";
        name += std::to_string(i); // (GCC 12 warns wrongly about "c" + std::to_string(i))
        clips.push_back(std::make_shared<eng::AudioClip>(name, std::move(s)));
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
        s->SetVolume(kVolume);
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

// The clips' samples as plain buffers, and where the loops are in them.
struct PlainClips {
    std::vector<std::vector<float>> buffers;
    int64_t position = 0; // every clip has the same length and starts together
    PlainClips() {
        for (auto& c : Clips()) buffers.push_back(c->ReadAll());
    }
    // Calls add(src, at, n) for the pieces of the next 'frames' samples, wrapping at the end.
    template <class F> void Next(int frames, F&& add) {
        const int64_t length = int64_t(buffers[0].size());
        int done = 0;
        while (done < frames) {
            int n = int(std::min<int64_t>(frames - done, length - position));
            add(position, done, n);
            done += n;
            position = (position + n) % length;
        }
    }
};

void BM_PlainSumOneSecond32Buffers(benchmark::State& state) {
    PlainClips clips;
    std::vector<float> out(kChunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < kSecond; done += kChunk) {
            std::fill(out.begin(), out.end(), 0.0f);
            clips.Next(kChunk, [&](int64_t from, int at, int n) {
                for (auto& b : clips.buffers) {
                    const float* src = b.data() + from;
                    for (int i = 0; i < n; ++i) {
                        out[2 * (at + i)] += src[i] * kVolume;
                        out[2 * (at + i) + 1] += src[i] * kVolume;
                    }
                }
            });
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_PlainSumOneSecond32Buffers)->Unit(benchmark::kMicrosecond);

void BM_PlainMonoSumOneSecond32Buffers(benchmark::State& state) {
    PlainClips clips;
    std::vector<float> out(kChunk * 2), sum(kChunk);
    for (auto _ : state) {
        for (int done = 0; done < kSecond; done += kChunk) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            clips.Next(kChunk, [&](int64_t from, int at, int n) {
                for (auto& b : clips.buffers) {
                    const float* src = b.data() + from;
                    for (int i = 0; i < n; ++i) sum[at + i] += src[i] * kVolume;
                }
            });
            for (int i = 0; i < kChunk; ++i) out[2 * i] = out[2 * i + 1] = sum[i];
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_PlainMonoSumOneSecond32Buffers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
