#pragma once
// Where the mixed sound goes: the SDL audio device, or a silent device that only moves the
// sources on by the frame time (headless runs, tests, no device).
#include <memory>

#include "engine/audio/mixer.h"

namespace eng {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called once per frame with the frame's real duration.
    virtual void Pump(Mixer& mixer, double seconds) = 0;
    virtual bool silent() const = 0;
};

class SilentAudioOutput : public AudioOutput {
public:
    void Pump(Mixer& mixer, double seconds) override;
    bool silent() const override { return true; }

private:
    double carry_ = 0; // fractions of a sample left over from earlier frames
};

} // namespace eng
