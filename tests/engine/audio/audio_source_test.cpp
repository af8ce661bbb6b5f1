/*
 * Plays clips through an audio system and checks the mixed samples and the play position each
 * source reports. The fixture hands the system to the engine, and its helpers make a source or
 * pull stereo frames straight from the mixer. Positions move in two ways: pulling frames moves
 * them by the number asked for, and stepping the engine moves them by frame time at 48000 samples
 * a second. A test keeps to one way or the other, so that its exact sample counts hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// The clip is mono and its samples are equal, so the expected mix is just value times volume,
// whatever the position.
std::shared_ptr<AudioClip> Constant(float value, int64_t samples, const char* name = "tone") {
    return std::make_shared<AudioClip>(name, std::vector<float>(size_t(samples), value));
}

class AudioTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The engine takes ownership on the next line; this plain pointer is good only for as long
        // as the engine keeps the system.
        audio = new AudioSystem(*engine);
        engine->AddSystem(std::unique_ptr<EngineSystem>(audio), AudioSystem::kOrder);
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false) {
        auto* s = world().CreateObject("Player", nullptr)->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(Asset<AudioClip>());
        Asset<AudioClip> a;
        a.Set("test/" + clip->name(), clip);
        s->SetClip(a);
        s->SetVolume(volume);
        s->SetLoop(loop);
        return s;
    }
    // The buffer holds left and right interleaved: frame i is at 2i and 2i + 1. Each call also
    // moves the playing sources on, so two calls in a row give consecutive stretches of sound.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        audio->mixer().Mix(out.data(), frames);
        return out;
    }
    AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, MixSumsPlayingSourcesWithVolumeMuteAndMasterMute) {
    // a gives 0.1 x 0.5 = 0.05 and b gives 0.2: together 0.25, and 0.05 once b is muted.
    auto* a = Source(Constant(0.1f, 1000, "a"), 0.5f);
    auto* b = Source(Constant(0.2f, 1000, "b"));
    auto* idle = Source(Constant(0.3f, 1000, "idle"));
    (void)idle; // never played: adds nothing
    a->Play();
    b->Play();
    struct Case {
        const char* what;
        bool muteB, master;
        float expected;
    } cases[] = {
        {"both", false, false, 0.25f},
        {"b muted", true, false, 0.05f},
        {"master mute", false, true, 0.0f},
    };
    for (auto& c : cases) {
        b->SetMute(c.muteB);
        audio->SetMasterMute(c.master);
        auto out = Mix(100);
        for (float x : out) ASSERT_NEAR(x, c.expected, 1e-6f) << c.what;
    }
    // Muted and master-muted sources still moved on.
    EXPECT_EQ(a->timeSamples(), 300);
    EXPECT_EQ(b->timeSamples(), 300);
}

TEST_F(AudioTest, MixCrossesTheEndOfLoopingAndNonLoopingClips) {
    std::vector<float> ramp = {0.1f, 0.2f, 0.3f};
    auto* once = Source(std::make_shared<AudioClip>("ramp", ramp));
    once->Play();
    // Five frames from a three-sample clip: the last two are silence, and the source stops by
    // itself and goes back to position 0.
    auto out = Mix(5);
    std::vector<float> left;
    for (int i = 0; i < 5; ++i) left.push_back(out[2 * i]);
    EXPECT_EQ(left, (std::vector<float>{0.1f, 0.2f, 0.3f, 0, 0}));
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->timeSamples(), 0);

    once->SetLoop(true);
    once->Play();
    // Seven frames are two passes of three and one sample more, which leaves the position at 1.
    // The odd indexes read below are the right channel.
    out = Mix(7);
    left.clear();
    for (int i = 0; i < 7; ++i) left.push_back(out[2 * i + 1]);
    EXPECT_EQ(left, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->timeSamples(), 1);
}

TEST_F(AudioTest, ManyLoudSourcesNeverPassTheCeilingAndTheLimiterLetsGo) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        std::vector<float> s(4800);
        for (size_t k = 0; k < s.size(); ++k) s[k] = 0.9f * float(std::sin(0.05 * double(k) + i));
        sources.push_back(Source(std::make_shared<AudioClip>("loud" + std::to_string(i), s)));
        sources.back()->Play();
    }
    auto out = Mix(4800);
    float peak = 0;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, Mixer::kCeiling);
    EXPECT_GT(peak, 0.5f);
    // The sources ended; after the release a quiet source comes through unchanged.
    auto* quiet = Source(Constant(0.25f, 48000 * 3, "quiet"));
    // The clip lasts 3 s, so after 2 s of mixing it still has sound for the 64 frames checked.
    quiet->Play();
    Mix(48000 * 2);
    auto after = Mix(64);
    for (float x : after) ASSERT_FLOAT_EQ(x, 0.25f);
}

TEST_F(AudioTest, SilentDeviceAdvancesByFrameTime) {
    ASSERT_TRUE(audio->silentDevice());
    auto* longClip = Source(Constant(0.1f, 96000, "long"));
    auto* shortClip = Source(Constant(0.1f, 24000, "short"));          // 0.5 s
    auto* looping = Source(Constant(0.1f, 48000, "loop"), 1, true);     // 1 s
    longClip->Play();
    shortClip->Play();
    looping->Play();
    StepSeconds(0.25);
    EXPECT_EQ(longClip->timeSamples(), 12000);
    EXPECT_FLOAT_EQ(longClip->time(), 0.25f);
    // 1.25 s have now passed: the long clip is at 60000, the 0.5 s clip has ended and reads 0, and
    // the loop is at 60000 - 48000 = 12000.
    StepSeconds(1.0);
    EXPECT_EQ(longClip->timeSamples(), 60000);
    EXPECT_FALSE(shortClip->isPlaying());
    EXPECT_EQ(shortClip->time(), 0.0f);
    EXPECT_EQ(shortClip->timeSamples(), 0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(looping->timeSamples(), 12000);
}

TEST_F(AudioTest, PauseKeepsThePositionAndStopResetsIt) {
    auto* s = Source(Constant(0.1f, 96000));
    s->Play();
    StepSeconds(0.5);
    // The half second spent paused does not count: 24000 is held, and 0.25 s after UnPause adds
    // 12000.
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    StepSeconds(0.5);
    EXPECT_EQ(s->timeSamples(), 24000);
    s->UnPause();
    StepSeconds(0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 36000);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    StepSeconds(0.25);
    EXPECT_EQ(s->timeSamples(), 0);
    // Play always starts over; pausing a stopped source does nothing.
    s->Pause();
    EXPECT_FALSE(s->isPaused());
    s->Play();
    StepSeconds(0.25);
    s->Play();
    EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioTest, PlayOnAwakeFromDataAndStopWhenDeactivated) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/bgm", "loop": true, "volume": 3}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/shoot", "playOnAwake": false}]}
    ]})");
    ASSERT_TRUE(SceneLoader::BuildScene(world(), scene, "inline"));
    auto* music = world().FindObject("Music")->GetComponent<AudioSource>();
    auto* quiet = world().FindObject("Quiet")->GetComponent<AudioSource>();
    Step(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    // The data asks for 3, but the source holds its volume to 1.
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_EQ(music->clip()->name(), "bgm");
    EXPECT_FALSE(quiet->isPlaying());
    // Deactivating the object acts as Stop and not as Pause: the position goes back to 0.
    music->sceneObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->timeSamples(), 0);
}

TEST_F(AudioTest, PlayWithoutAClipWarnsOnce) {
    LogCapture log;
    auto* s = world().CreateObject("Nothing", nullptr)->AddComponent<AudioSource>();
    s->Play();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Play without a clip"), 1);
}

// A synthesised effect is rendered the first time it is heard, never for the silent device.
TEST_F(AudioTest, AnEffectIsRenderedOnlyWhenADeviceMixesIt) {
    std::string error;
    auto clip = SoundSynth::Build("blip", Json::parse(R"({"wave": "sine", "frequency": 440, "duration": 0.1})"), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 4800); // known without rendering
    auto* s = Source(clip, 1, true);
    s->Play();
    // Advance moves positions without mixing: 6000 samples round a 4800-sample loop leave 1200,
    // and the clip is still not rendered.
    audio->mixer().Advance(6000);
    EXPECT_FALSE(clip->resident());
    EXPECT_EQ(s->timeSamples(), 1200);
    std::vector<float> out = Mix(256);
    EXPECT_TRUE(clip->resident());
    // Read comes after the resident check, so that check can only have passed because of the mix.
    std::vector<float> expected = clip->Read(1200, 256);
    for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(out[size_t(2 * i)], expected[size_t(i)]) << i;
}

} // namespace
