/*
 * Teaches the resource system to build an AudioClip from a JSON description through SoundSynth.
 * Unreadable JSON and a failed build are both logged with the path and give null.
 */
#include "engine/audio/audio_clip_loader.h"

#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {

void RegisterAudioClipLoader() {
    // Registration runs at static initialisation and again from AudioSystem; the flag makes later
    // calls do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
        Json j;
        std::string error;
        if (!Resources::ReadJson(path, j, &error)) {
            Log::Error("Sound '" + path + "': " + error);
            return nullptr;
        }
        // The clip is named by the last part of the path: "sounds/shoot" gives "shoot".
        auto slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        auto clip = SoundSynth::Build(name, j, error);
        if (!clip) Log::Error("Sound '" + path + "': " + error);
        return clip;
    });
}

// Scenes may name clips before any audio system exists (content checks, bare test engines).
static const bool s_registered = (RegisterAudioClipLoader(), true);

} // namespace eng
