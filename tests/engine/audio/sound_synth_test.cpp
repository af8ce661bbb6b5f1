#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// 16-bit PCM mono, for listening to the sounds outside the tests (RICOCHET_SOUND_DIR).
void WriteWav(const fs::path& path, const AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(clip.samples() * 2);
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(AudioClip::kSampleRate); u32(AudioClip::kSampleRate * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    for (float x : clip.ReadAll()) u16(uint16_t(int16_t(std::lround(x * 32767.0f))));
}

TEST(SoundSynth, EveryContentSoundIsAudibleUnclippedAndEndsCleanly) {
    fs::path dir = fs::path(Resources::ContentRoot()) / "sounds";
    const char* wavDir = std::getenv("RICOCHET_SOUND_DIR");
    int count = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Json j;
        ASSERT_TRUE(Resources::ReadJson("sounds/" + name, j));
        std::string error;
        auto clip = SoundSynth::Build(name, j, error);
        ASSERT_TRUE(clip) << error;
        ++count;
        bool music = j.value("kind", "effect") == "music";
        std::vector<float> samples = clip->ReadAll();
        float peak = 0, sumSquares = 0;
        for (float x : samples) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
            sumSquares += x * x;
        }
        float rms = std::sqrt(sumSquares / float(clip->samples()));
        EXPECT_LE(peak, 0.98f);
        EXPECT_GT(peak, 0.2f);
        EXPECT_GT(rms, 0.02f);
        if (music) {
            EXPECT_GT(clip->length(), 4.0f);
            // A loop with no step at the seam.
            EXPECT_LT(std::fabs(samples.back() - samples.front()), 0.1f);
        } else {
            EXPECT_GT(clip->length(), 0.03f);
            EXPECT_LT(clip->length(), 2.0f);
            EXPECT_LT(std::fabs(samples.back()), 0.02f); // no click at the end
        }
        if (wavDir) WriteWav(fs::path(wavDir) / (name + ".wav"), *clip);
    }
    EXPECT_GE(count, 16);
}

TEST(SoundSynth, ShapesFollowTheDescription) {
    std::string error;
    // A steady 1 kHz sine of 0.1 s with no envelope shaping: 4800 samples, peak = volume.
    auto sine = SoundSynth::Build("sine", Json::parse(R"({"wave": "sine", "frequency": 1000, "duration": 0.1,
        "volume": 0.5, "envelope": {"attack": 0, "release": 0}})"), error);
    ASSERT_TRUE(sine) << error;
    EXPECT_EQ(sine->samples(), 4800);
    EXPECT_NEAR(sine->ReadAll()[12], 0.5f, 1e-3f); // a quarter period in
    // Zero crossings of a sweep from 200 Hz to 2 kHz: far more in the second half.
    auto sweep = SoundSynth::Build("sweep", Json::parse(R"({"wave": "sine", "frequency": [200, 2000],
        "duration": 0.5, "envelope": {"attack": 0, "release": 0}})"), error);
    ASSERT_TRUE(sweep) << error;
    std::vector<float> swept = sweep->ReadAll();
    auto crossings = [&](int64_t from, int64_t to) {
        int n = 0;
        for (int64_t i = from + 1; i < to; ++i) n += (swept[size_t(i - 1)] < 0) != (swept[size_t(i)] < 0);
        return n;
    };
    int64_t half = sweep->samples() / 2;
    EXPECT_GT(crossings(half, sweep->samples()), 3 * crossings(0, half));
    // Layers that sum past full scale are brought back under the ceiling.
    auto loud = SoundSynth::Build("loud", Json::parse(R"({"layers": [
        {"wave": "square", "frequency": 100, "duration": 0.1},
        {"wave": "square", "frequency": 100, "duration": 0.1}]})"), error);
    ASSERT_TRUE(loud) << error;
    float peak = 0;
    for (float x : loud->ReadAll()) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(peak, 0.98f, 1e-4f);
    // Music: 4 beats at 120 bpm is a 2 s loop, whatever the shorter track.
    auto music = SoundSynth::Build("m", Json::parse(R"({"kind": "music", "tempo": 120,
        "instruments": {"i": {"wave": "triangle"}},
        "patterns": {"long": "C4:2 -:1 E4", "short": "G3:0.5"},
        "tracks": [{"instrument": "i", "sequence": ["long"]}, {"instrument": "i", "sequence": ["short"]}]})"), error);
    ASSERT_TRUE(music) << error;
    EXPECT_EQ(music->samples(), 96000);
}

// Music is rendered as it plays: whatever the blocks the mixer asks for, and wherever a
// source starts, the samples are those of one pass through the loop, and the pass after it
// carries the tails that wrap round the seam.
TEST(SoundSynth, MusicReadsTheSameInAnyBlocksAndFromAnyPoint) {
    std::string error;
    auto music = SoundSynth::Build("m", Json::parse(R"({"kind": "music", "tempo": 240,
        "instruments": {"lead": {"wave": "square", "vibrato": {"rate": 6, "depth": 0.01}, "envelope": {"release": 0.3}},
                        "kick": {"wave": "sine", "slide": 0.4}, "hat": {"wave": "noise", "volume": 0.2}},
        "patterns": {"a": "C5 E5:0.5 G5:0.5 -:1 C6", "k": "C2 C2 C2", "h": "-:0.5 C6:0.5"},
        "tracks": [{"instrument": "lead", "sequence": ["a"]}, {"instrument": "kick", "sequence": ["k"]},
                   {"instrument": "hat", "sequence": ["h"]}]})"), error);
    ASSERT_TRUE(music) << error;
    ASSERT_TRUE(music->streamed());
    const int64_t length = music->samples();
    ASSERT_EQ(length, 48000); // 4 beats at 240 bpm
    std::vector<float> whole = music->ReadAll();

    // In the mixer's way: odd-sized blocks, round the loop twice, one reader for the source.
    std::unique_ptr<ClipReader> reader;
    std::vector<float> twice(size_t(2 * length), 0.0f);
    for (int64_t done = 0; done < 2 * length;) {
        int64_t at = done % length;
        int n = int(std::min<int64_t>(997, length - at));
        music->AddTo(twice.data() + done, at, n, 1.0f, reader);
        done += n;
    }
    for (int64_t i = 0; i < length; ++i) {
        ASSERT_NEAR(twice[size_t(i)], whole[size_t(i)], 1e-6f) << i; // summed in another order
        ASSERT_NEAR(twice[size_t(length + i)], whole[size_t(i)], 1e-5f) << length + i; // the seam is seamless
    }
    // Starting in the middle of notes and of a release.
    for (int64_t from : {int64_t(1), int64_t(12345), length - 3000}) {
        std::vector<float> part = music->Read(from, 4096);
        for (size_t i = 0; i < part.size(); ++i) ASSERT_NEAR(part[i], whole[size_t(from) + i], 1e-5f) << from + int64_t(i);
    }
}

TEST(SoundSynth, BadDescriptionsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"wave": "hum"})", "x.wave"},
        {R"({"frequency": -3})", "x.frequency"},
        {R"({"volume": 2})", "x.volume"},
        {R"({"pitch": 3})", "unknown field 'pitch'"},
        {R"({"envelope": {"attack": "soon"}})", "x.envelope.attack"},
        {R"({"kind": "speech"})", "x.kind"},
        {R"({"layers": []})", "x.layers"},
        {R"({"kind": "music", "instruments": {}, "patterns": {"p": "C4 H9"}, "tracks": [{"instrument": "i", "sequence": ["p"]}]})", "x.patterns.p"},
        {R"({"kind": "music", "instruments": {}, "patterns": {"p": "C4"}, "tracks": [{"instrument": "i", "sequence": ["p"]}]})", "x.tracks[0].instrument"},
        {R"({"kind": "music", "instruments": {"i": {}}, "patterns": {}, "tracks": [{"instrument": "i", "sequence": ["q"]}]})", "x.tracks[0].sequence"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundSynth::Build("x", Json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(SoundSynth, NoteNames) {
    double hz = 0;
    ASSERT_TRUE(SoundSynth::NoteFrequency("A4", hz));
    EXPECT_DOUBLE_EQ(hz, 440.0);
    ASSERT_TRUE(SoundSynth::NoteFrequency("C#5", hz));
    EXPECT_NEAR(hz, 554.37, 0.01);
    ASSERT_TRUE(SoundSynth::NoteFrequency("Bb3", hz));
    EXPECT_NEAR(hz, 233.08, 0.01);
    for (const char* bad : {"", "H4", "C", "C#", "C44", "c4"}) EXPECT_FALSE(SoundSynth::NoteFrequency(bad, hz)) << bad;
}

TEST(SoundSynth, AMissingOrBrokenSoundResourceIsLoggedAndNull) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("sounds/no_such_sound"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Sound 'sounds/no_such_sound'"), 1);
}

} // namespace
