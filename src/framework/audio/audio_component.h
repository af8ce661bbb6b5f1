#pragma once
// One fire-and-forget sound player on a scene object of its own. Set up by the AudioManager,
// it plays its clip and, for a clip that does not loop, watches for the end and recycles
// itself into the manager's pool.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"

namespace Zeph::Audio {

class AudioComponent : public eng::Component {
public:
    // The engine audio source, added on first use when the object has none.
    eng::AudioSource* Player();

    void Setup(const eng::Asset<eng::AudioClip>& clip, int type, float volume, bool loop, bool mute, bool playOnAwake);

    void Play();
    void Pause();
    void Continue();
    void Stop();
    void SetVolume(float volume);
    void Show();
    void Hide();
    bool CompareType(int type) const { return type == _type; }
    int Type() const { return _type; }
    // Recycles the player: silenced, unregistered, then pooled (deactivated) or destroyed.
    void Broke();
    // Ends when the source is gone; recycles the player once the clip has stopped at 0.
    eng::Routine CheckDestroy();

    float Volume() const { return _volume; }
    void Volume(float volume) { _volume = volume; }

    eng::SceneObject* CacheSceneObject();
    eng::Transform* CacheTransform();

    bool IsPlaying = false;

    template <class R> static void Reflect(R& r) {
        r.Method("Play", &AudioComponent::Play);
        r.Method("Pause", &AudioComponent::Pause);
        r.Method("Continue", &AudioComponent::Continue);
        r.Method("Stop", &AudioComponent::Stop);
        r.Method("Broke", &AudioComponent::Broke);
    }

private:
    eng::Handle<eng::AudioSource> _player;
    float _volume = 1;
    int _type = 0;
    eng::Handle<eng::SceneObject> _cacheSceneObject;
    eng::Handle<eng::Transform> _cacheTransform;
};

} // namespace Zeph::Audio

namespace Zeph {
using Audio::AudioComponent;
} // namespace Zeph
