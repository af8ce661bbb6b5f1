#pragma once
// Plays one clip: volume, loop, mute, play on creation, play / pause / resume / stop, and the
// playback position. The mixer advances playing sources; a non-looping clip that reaches
// its end stops and its position reads exactly 0, as after Stop. A muted source keeps
// playing silently. Everything runs on the main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/resources.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const Asset<AudioClip>& clip() const { return clip_; }
    // A new clip stops the old one.
    void SetClip(const Asset<AudioClip>& clip);
    void SetClip(const std::string& path);
    float volume() const { return volume_; }
    void SetVolume(float volume); // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // From the start (also when already playing).
    void Play();
    // Keeps the position; UnPause continues from it.
    void Pause();
    void UnPause();
    // Back to position 0.
    void Stop();

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    float time() const { return float(double(position_) / AudioClip::kSampleRate); }
    void SetTime(float seconds);
    int timeSamples() const { return int(position_); }
    void SetTimeSamples(int samples);

    void OnEnable() override;
    void OnDisable() override;

    // Every live source, for the mixer.
    static const std::vector<AudioSource*>& All();

    template <class R> static void Reflect(R& r) {
        r.Field("clip", &AudioSource::clip_);
        r.template Property<float>("volume", [](AudioSource& s, float v) { s.SetVolume(v); });
        r.Field("loop", &AudioSource::loop_);
        r.Field("mute", &AudioSource::mute_);
        r.Field("playOnAwake", &AudioSource::playOnAwake_);
        r.Method("Play", &AudioSource::Play);
        r.Method("Pause", &AudioSource::Pause);
        r.Method("UnPause", &AudioSource::UnPause);
        r.Method("Stop", &AudioSource::Stop);
    }

private:
    friend class Mixer;
    enum class State { Stopped, Playing, Paused };

    Asset<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    State state_ = State::Stopped;
    int64_t position_ = 0;
    std::unique_ptr<ClipReader> reader_; // where a streamed clip is being rendered
    bool warnedNoClip_ = false;
};

} // namespace eng
