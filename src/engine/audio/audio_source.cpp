/*
 * Holds the playback state that the mixer reads and moves on: a state, a position in samples and a
 * clip. Each source enters a shared registry when constructed and leaves it when destroyed, which
 * is how the mixer finds it. Nothing here produces sound; Play, Pause and Stop only change that
 * state.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace eng {

ENG_COMPONENT(AudioSource);

namespace {
// A function-local static exists by the time the first source registers, whatever the order of
// static initialisation.
std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> all;
    return all;
}
} // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
    auto& all = Registry();
    auto it = std::find(all.begin(), all.end(), this);
    // The last entry fills the gap, so removal shifts nothing but the registry's order is not
    // kept.
    if (it != all.end()) {
        *it = all.back();
        all.pop_back();
    }
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

void AudioSource::SetClip(const Asset<AudioClip>& clip) {
    // Stopping first resets the position, which would otherwise carry over into a clip that may be
    // shorter.
    Stop();
    clip_ = clip;
}

void AudioSource::SetClip(const std::string& path) {
    Stop();
    clip_.Set(path);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!clip_.get()) {
        // Warns once per source, so a Play repeated every frame does not flood the log.
        if (!warnedNoClip_) {
            std::string where = sceneObject() ? sceneObject()->Path() : std::string("?");
            Log::Warning("AudioSource on '" + where + "': Play without a clip" +
                         (clip_.empty() ? std::string() : " (missing '" + clip_.path() + "')"));
            warnedNoClip_ = true;
        }
        return;
    }
    position_ = 0;
    state_ = State::Playing;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0;
}

void AudioSource::SetTime(float seconds) { SetTimeSamples(int(double(seconds) * AudioClip::kSampleRate)); }

void AudioSource::SetTimeSamples(int samples) {
    const AudioClip* c = clip_.get();
    // Capped at the last sample, so at least one remains to play: 24000 on a clip of 12000 gives
    // 11999. Without a clip the result is 0.
    int64_t last = c && c->samples() > 0 ? c->samples() - 1 : 0;
    position_ = std::clamp<int64_t>(samples, 0, last);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_.get()) Play();
}

// A source whose object or component goes inactive stops, as it would on a device.
void AudioSource::OnDisable() { Stop(); }

} // namespace eng
