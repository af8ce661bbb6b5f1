/*
 * Runs one player through its cycle: Setup registers and configures it, Play starts the source,
 * CheckDestroy watches a clip that does not loop, and Broke retires it. A retired player goes to
 * the pool with its object inactive and is reused through another Setup, so Setup must overwrite
 * whatever the last use left behind. The audio source, object and transform are looked up on first
 * use and kept in handles.
 */
#include "framework/audio/audio_component.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/audio/audio_manager.h"

namespace Zeph::Audio {

eng::AudioSource* AudioComponent::Player() {
    if (!_player) {
        eng::AudioSource* source = sceneObject()->GetComponent<eng::AudioSource>();
        if (!source) source = sceneObject()->AddComponent<eng::AudioSource>();
        _player = source;
    }
    return _player.get();
}

eng::SceneObject* AudioComponent::CacheSceneObject() {
    if (!_cacheSceneObject) _cacheSceneObject = sceneObject();
    return _cacheSceneObject.get();
}

eng::Transform* AudioComponent::CacheTransform() {
    if (!_cacheTransform) _cacheTransform = transform();
    return _cacheTransform.get();
}

void AudioComponent::Setup(const eng::Asset<eng::AudioClip>& clip, int type, float volume, bool loop, bool mute,
                           bool playOnAwake) {
    if (AudioManager* manager = AudioManager::Instance()) manager->RegisterAudioPlayer(this);
    // Broke deactivates a pooled player's object, so it is made active again before the source is
    // used.
    CacheSceneObject()->SetActive(true);
    IsPlaying = false;
    _type = type;
    eng::AudioSource* source = Player();
    // Mute and loop must be set before Play: a switched-off kind must not be heard, and Play reads
    // loop to decide whether to watch for the end.
    source->SetMute(mute);
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetVolume(volume);
    source->SetPlayOnAwake(playOnAwake);
    if (playOnAwake) Play();
    // There is no space between the parts: a clip named "hit" gives "hitAudio Player", and no clip
    // gives "Audio Player".
    CacheSceneObject()->SetName((clip ? clip->name() : std::string()) + "Audio Player");
}

void AudioComponent::Play() {
    if (IsPlaying) return;
    eng::AudioSource* source = Player();
    source->Play();
    if (!source->loop()) StartRoutine(CheckDestroy());
}

void AudioComponent::Pause() { Player()->Pause(); }
void AudioComponent::Continue() { Player()->UnPause(); }
void AudioComponent::Stop() { Player()->Stop(); }
void AudioComponent::SetVolume(float volume) { Player()->SetVolume(volume); }
void AudioComponent::Show() { CacheSceneObject()->SetActive(true); }
void AudioComponent::Hide() { CacheSceneObject()->SetActive(false); }

void AudioComponent::Broke() {
    Player()->Pause();
    // Ends the watcher too, so it cannot retire the player again during its next use.
    StopAllRoutines();
    AudioManager* manager = AudioManager::InstanceIfCreated();
    if (manager) manager->UnRegisterAudioPlayer(this);
    // With no manager there is no pool, and the object is destroyed instead.
    BasePool* pool = manager ? manager->Pool() : nullptr;
    if (pool && pool->PushObject(this)) {
        CacheSceneObject()->SetActive(false);
    } else {
        eng::Destroy(CacheSceneObject());
    }
}

eng::Routine AudioComponent::CheckDestroy() {
    // The source starts at 0, so the first check waits a frame.
    for (;;) {
        co_await eng::Wait::NextFrame();
        // Reads the handle directly, because Player() would add a new source in place of a
        // destroyed one.
        eng::AudioSource* source = _player.get();
        if (!source) co_return;
        // Both conditions are needed: a source paused partway is not playing either, but its
        // position is not 0, so it is kept.
        if (source->timeSamples() == 0 && !source->isPlaying()) {
            Broke();
            co_return;
        }
    }
}

} // namespace Zeph::Audio

using Zeph::Audio::AudioComponent;
ENG_COMPONENT(AudioComponent);
