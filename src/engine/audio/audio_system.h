#pragma once
// The audio module (order 200): reads every sound description under content/sounds/ at
// start-up (clips render when a device first plays them), and at the end of each frame
// feeds the mixer's output to the device: the SDL device in a window run, the silent device
// headless or when no device opens. --mute starts with the master mute on.
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "engine/frame/engine.h"

namespace eng {

class AudioSystem : public EngineSystem {
public:
    static constexpr int kOrder = 200;

    // output: null picks one from the engine's options.
    AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output = nullptr);
    ~AudioSystem() override;
    static AudioSystem* Current();

    Mixer& mixer() { return mixer_; }
    bool silentDevice() const { return output_->silent(); }
    void SetMasterMute(bool mute) { mixer_.SetMasterMute(mute); }
    bool masterMute() const { return mixer_.masterMute(); }

    void OnFrameEnd() override;

    // Reads every description under content/sounds/ (clips are cached by path).
    static int PreloadSounds();

private:
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
};

} // namespace eng
