/*
 * Ties the mixer to an output and pumps it at the end of each frame. The constructor settles the
 * output, registers the clip loader and then loads the sounds, which needs that loader.
 */
#include "engine/audio/audio_system.h"

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_loader.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"

namespace eng {

namespace {
AudioSystem* g_current = nullptr;
}

ENG_ENGINE_MODULE("audio", AudioSystem::kOrder, [](Engine& e) { return std::make_unique<AudioSystem>(e); });

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {
    g_current = this;
    RegisterAudioClipLoader();
    const Options& o = engine.options();
    if (!output_ && !o.headless) output_ = SdlAudioOutput::Open();
    // Reached when headless or when the SDL device did not open, so output_ is never null
    // afterwards.
    if (!output_) output_ = std::make_unique<SilentAudioOutput>();
    mixer_.SetMasterMute(o.mute);
    PreloadSounds();
}

AudioSystem::~AudioSystem() {
    // A newer system may have taken the place already; only the current one clears it.
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::OnFrameEnd() { output_->Pump(mixer_, Time::unscaledDeltaTime()); }

int AudioSystem::PreloadSounds() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(Resources::ContentRoot()) / "sounds";
    std::error_code ec;
    // With the error code overload a missing folder counts as no sounds instead of throwing.
    if (!fs::is_directory(dir, ec)) return 0;
    int n = 0;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        // The path has no extension, as in "sounds/shoot" for shoot.json, so later lookups by that
        // path find the cached clip. Descriptions that fail to load are not counted.
        if (Resources::Load<AudioClip>("sounds/" + entry.path().stem().string())) ++n;
    }
    return n;
}

} // namespace eng
