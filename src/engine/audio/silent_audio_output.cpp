/*
 * Turns frame time into whole samples for Mixer::Advance and carries the fraction over, so short
 * frames add up without drift.
 */
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"

namespace eng {

void SilentAudioOutput::Pump(Mixer& mixer, double seconds) {
    if (seconds <= 0) return;
    carry_ += seconds * AudioClip::kSampleRate;
    // The small margin keeps a sum that rounding left just under a whole sample from losing it;
    // the carry may then dip below zero.
    double whole = std::floor(carry_ + 1e-6);
    carry_ -= whole;
    if (carry_ < 0) carry_ = 0;
    if (whole > 0) mixer.Advance(int64_t(whole));
}

} // namespace eng
