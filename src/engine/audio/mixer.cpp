#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace eng {

namespace {
constexpr int kBlock = 64;
// Gain recovers towards 1 with a time constant of about 0.2 s.
const float kRelease = 1.0f - std::exp(-float(kBlock) / (0.2f * AudioClip::kSampleRate));

// Largest magnitude; eight running maxima let the compiler keep this in vector registers.
float Peak(const float* b, int n) {
    float m[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) {
            float a = std::fabs(b[i + k]);
            m[k] = a > m[k] ? a : m[k];
        }
    for (; i < n; ++i) m[0] = std::max(m[0], std::fabs(b[i]));
    float peak = 0;
    for (float x : m) peak = std::max(peak, x);
    return peak;
}
} // namespace

const AudioClip* Mixer::PlayingClip(AudioSource* s, int64_t& length) {
    if (s->state_ != AudioSource::State::Playing) return nullptr;
    const AudioClip* clip = s->clip_.get();
    length = clip ? clip->samples() : 0;
    if (length == 0) {
        s->Stop(); // nothing to play: a playing source without samples ends at once
        return nullptr;
    }
    return clip;
}

void Mixer::Mix(float* out, int frames) {
    // Sources are mono and centred, so the sum is mono until it is written out.
    mono_.assign(size_t(frames), 0.0f);
    float* sum = mono_.data();
    for (AudioSource* s : AudioSource::All()) {
        int64_t length = 0;
        const AudioClip* clip = PlayingClip(s, length);
        if (!clip) continue;
        bool audible = !masterMute_ && !s->mute_ && s->volume_ > 0;
        int done = 0;
        while (done < frames) {
            int n = int(std::min<int64_t>(frames - done, length - s->position_));
            if (audible) clip->AddTo(sum + done, s->position_, n, s->volume_, s->reader_);
            done += n;
            s->position_ += n;
            if (s->position_ >= length) {
                if (!s->loop_) {
                    s->Stop();
                    break;
                }
                s->position_ = 0;
            }
        }
    }
    Limit(sum, frames);
    for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = sum[i];
}

void Mixer::Advance(int64_t frames) {
    for (AudioSource* s : AudioSource::All()) {
        int64_t length = 0;
        if (!PlayingClip(s, length)) continue;
        int64_t p = s->position_ + frames;
        if (p < length) s->position_ = p;
        else if (s->loop_) s->position_ = p % length;
        else s->Stop();
    }
}

void Mixer::Limit(float* sum, int frames) {
    for (int start = 0; start < frames; start += kBlock) {
        int n = std::min(kBlock, frames - start);
        float* b = sum + start;
        float peak = Peak(b, n);
        // Instant attack: the block never leaves the ceiling.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        if (gain_ < 1) {
            for (int i = 0; i < n; ++i) b[i] *= gain_;
            gain_ += (1.0f - gain_) * kRelease;
            if (gain_ > 0.9999f) gain_ = 1;
        }
    }
}

} // namespace eng
