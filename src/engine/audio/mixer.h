#pragma once
// Sums every playing audio source into interleaved stereo float frames and advances their
// positions. The sum passes through a peak limiter (instant attack, slow release, per block
// of frames) so that any number of sources never drives the output past the ceiling; below
// the ceiling the output is the plain sum of clip samples times each source's volume.
#include <cstdint>
#include <vector>

namespace eng {

class AudioClip;
class AudioSource;

class Mixer {
public:
    static constexpr int kChannels = 2;
    static constexpr float kCeiling = 0.98f;

    // Overwrites out with 'frames' stereo frames.
    void Mix(float* out, int frames);
    // Moves every playing source on by 'frames' without producing sound (silent device).
    void Advance(int64_t frames);

    // Master mute: sources go on playing, the output is silence.
    void SetMasterMute(bool mute) { masterMute_ = mute; }
    bool masterMute() const { return masterMute_; }
    // The limiter's present gain (1 when it is not limiting).
    float limiterGain() const { return gain_; }

private:
    void Limit(float* sum, int frames);
    // The clip of a playing source and its length; null (the source stopped) when it has none.
    static const AudioClip* PlayingClip(AudioSource* s, int64_t& length);
    std::vector<float> mono_;
    bool masterMute_ = false;
    float gain_ = 1;
};

} // namespace eng
