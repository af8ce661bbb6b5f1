#pragma once
// The SDL audio device: 48 kHz stereo float, fed from the main thread by queueing a little
// ahead of playback each frame (no audio-thread callback touches the sources). A device that
// stops (unplugged, server restart) is closed and opened again, at most once a second;
// meanwhile sources move on as on the silent device.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"

namespace eng {

class SdlAudioOutput : public AudioOutput {
public:
    // Null (with a logged warning) when no device can be opened.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;

    void Pump(Mixer& mixer, double seconds) override;
    bool silent() const override { return device_ == 0; }

private:
    SdlAudioOutput() = default;
    bool OpenDevice();
    void CloseDevice();

    uint32_t device_ = 0;
    std::vector<float> buffer_;
    SilentAudioOutput fallback_;
    double sinceRetry_ = 0;
};

} // namespace eng
