/*
 * Creates, groups and recycles sound players. The static Create functions find the manager and end
 * in CreateAudioPlayer, which takes a player from the pool or builds one, then calls its Setup;
 * Setup registers the player here and Broke removes it. The group operations and the two sound
 * switches work through that registry, so a player that is not registered is not reached. Both
 * switches start false, so BGM and SFX players are created muted until a switch is turned on.
 */
#include "framework/audio/audio_manager.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Zeph::Audio {

namespace {
// May be null; the static functions below then return nullptr or do nothing.
AudioManager* Manager() { return AudioManager::Instance(); }
} // namespace

AudioComponent* AudioManager::Create(const Clip& audio, int type, float volume, bool loop, bool playOnAwake) {
    AudioManager* m = Manager();
    return m ? m->CreateAudioPlayer(audio, type, volume, loop, playOnAwake) : nullptr;
}
// The 1.0f picks the overload with a volume, so this does not call itself.
AudioComponent* AudioManager::Create(const Clip& audio, int type, bool loop, bool playOnAwake) {
    return Create(audio, type, 1.0f, loop, playOnAwake);
}
// Effects play once and start immediately; BGM loops, and its caller chooses whether it starts.
AudioComponent* AudioManager::CreateSFX(const Clip& audio) { return Create(audio, AudioPlayerType::SFX, 1.0f, false, true); }
AudioComponent* AudioManager::CreateSFX(const Clip& audio, float volume) {
    return Create(audio, AudioPlayerType::SFX, volume, false, true);
}
AudioComponent* AudioManager::CreateBGM(const Clip& audio, bool playOnAwake) {
    return Create(audio, AudioPlayerType::BGM, 1.0f, true, playOnAwake);
}
AudioComponent* AudioManager::CreateBGM(const Clip& audio, float volume, bool playOnAwake) {
    return Create(audio, AudioPlayerType::BGM, volume, true, playOnAwake);
}

AudioComponent* AudioManager::CreateAudioPlayer(const Clip& audio, int type, float volume, bool loop, bool playOnAwake) {
    // Checked before a player is fetched, so a missing clip neither empties the pool nor leaves an
    // unused object.
    if (!audio) return nullptr;
    AudioComponent* player = CreateAudioComponent(audio->name());
    // A new player was not registered when the switches last changed, so it takes its mute state
    // from them here. A type other than SFX or BGM, such as 2, is not muted.
    bool mute = type == AudioPlayerType::SFX ? !SFXSwitch : type == AudioPlayerType::BGM ? !BGMSwitch : false;
    player->Setup(audio, type, volume, loop, mute, playOnAwake);
    return player;
}

// The name is not used. A pooled player still carries the settings of its last clip, so the caller
// must run Setup on it.
AudioComponent* AudioManager::CreateAudioComponent(const std::string&) {
    if (BasePool* pool = Pool()) {
        // A pooled player destroyed elsewhere comes back empty: then make a new one.
        if (AudioComponent* pooled = pool->PopObject<AudioComponent>()) return pooled;
    }
    eng::SceneObject* object = world()->CreateObject("Audio Player", sceneObject());
    return object->AddComponent<AudioComponent>();
}

// Stores both switches first, so one pass over the players applies them together.
void AudioManager::SetON_OFF(bool bgm, bool sfx) {
    BGMSwitch = bgm;
    SFXSwitch = sfx;
    SetAudioPlayerVolume();
}

void AudioManager::SetBGMSwitch(bool on_off) {
    BGMSwitch = on_off;
    SetAudioPlayerVolume();
}

void AudioManager::SetSFXSwitch(bool on_off) {
    SFXSwitch = on_off;
    SetAudioPlayerVolume();
}

// Changes mute and leaves volume and playback alone, so switching a kind back on brings its
// players back at the volume they had. Other types are skipped.
void AudioManager::SetAudioPlayerVolume() {
    for (AudioComponent* p : Players()) {
        if (p->CompareType(AudioPlayerType::BGM)) p->Player()->SetMute(!BGMSwitch);
        else if (p->CompareType(AudioPlayerType::SFX)) p->Player()->SetMute(!SFXSwitch);
    }
}

void AudioManager::RegisterAudioPlayer(AudioComponent* audioC) {
    // Players destroyed by others leave empty handles behind; drop them as we go.
    std::erase_if(_players, [](const eng::Handle<AudioComponent>& h) { return !h; });
    // Setup registers on every use, so a player already in the list must not be added twice, or
    // group operations would act on it twice.
    if (std::find(_players.begin(), _players.end(), eng::Handle<AudioComponent>(audioC)) == _players.end())
        _players.emplace_back(audioC);
}

void AudioManager::UnRegisterAudioPlayer(AudioComponent* audioC) {
    std::erase(_players, eng::Handle<AudioComponent>(audioC));
}

std::vector<AudioComponent*> AudioManager::Players() const {
    std::vector<AudioComponent*> out;
    // Skips handles whose player was destroyed; they stay in the list until the next registration
    // removes them.
    for (auto& h : _players)
        if (AudioComponent* p = h.get()) out.push_back(p);
    return out;
}

template <class F>
void AudioManager::ForType(int type, F f) {
    // A copy of handles: an operation may recycle players and so change the registry.
    std::vector<eng::Handle<AudioComponent>> players = _players;
    // Each handle is resolved when its turn comes, since an earlier call may have destroyed a
    // later player.
    for (auto& h : players)
        if (AudioComponent* p = h.get(); p && p->CompareType(type)) f(*p);
}

void AudioManager::PlayAudioPlayer(int type) { ForType(type, [](AudioComponent& p) { p.Play(); }); }
void AudioManager::PauseAudioPlayer(int type) { ForType(type, [](AudioComponent& p) { p.Pause(); }); }
void AudioManager::StopAudioPlayer(int type) { ForType(type, [](AudioComponent& p) { p.Stop(); }); }
void AudioManager::ContinueAudioPlayer(int type) { ForType(type, [](AudioComponent& p) { p.Continue(); }); }

// Works on a copy because Broke removes the player from _players. With A, B, C registered and all
// accepted by the pool, they go in as C, B, A, so A is the first to be reused.
void AudioManager::ClearAudioPlayer(int type) {
    std::vector<eng::Handle<AudioComponent>> players = _players;
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        if (AudioComponent* p = it->get(); p && p->CompareType(type)) p->Broke();
}

// Music first, then effects. The All operations cover just these two types; players of another
// type need the call that takes a type.
void AudioManager::PlayAll() {
    PlayAudioPlayer(AudioPlayerType::BGM);
    PlayAudioPlayer(AudioPlayerType::SFX);
}
void AudioManager::PauseAll() {
    PauseAudioPlayer(AudioPlayerType::BGM);
    PauseAudioPlayer(AudioPlayerType::SFX);
}
void AudioManager::StopAll() {
    StopAudioPlayer(AudioPlayerType::BGM);
    StopAudioPlayer(AudioPlayerType::SFX);
}
void AudioManager::ContinueAll() {
    ContinueAudioPlayer(AudioPlayerType::BGM);
    ContinueAudioPlayer(AudioPlayerType::SFX);
}
void AudioManager::ClearAll() {
    ClearAudioPlayer(AudioPlayerType::BGM);
    ClearAudioPlayer(AudioPlayerType::SFX);
}

void AudioManager::Play(int type) { if (AudioManager* m = Manager()) m->PlayAudioPlayer(type); }
void AudioManager::Pause(int type) { if (AudioManager* m = Manager()) m->PauseAudioPlayer(type); }
void AudioManager::Stop(int type) { if (AudioManager* m = Manager()) m->StopAudioPlayer(type); }
void AudioManager::Continue(int type) { if (AudioManager* m = Manager()) m->ContinueAudioPlayer(type); }
void AudioManager::Clear(int type) { if (AudioManager* m = Manager()) m->ClearAudioPlayer(type); }
// These forms without a type act on both music and effects. All but Play go through virtual
// functions, so a derived manager can change them.
void AudioManager::Play() { if (AudioManager* m = Manager()) m->PlayAll(); }
void AudioManager::Pause() { if (AudioManager* m = Manager()) m->PauseAll(); }
void AudioManager::Stop() { if (AudioManager* m = Manager()) m->StopAll(); }
void AudioManager::Contineu() { if (AudioManager* m = Manager()) m->ContinueAll(); }
void AudioManager::Clear() { if (AudioManager* m = Manager()) m->ClearAll(); }

BasePool* AudioManager::Pool() {
    // The handle empties if the pool is destroyed; the next call then looks for a pool again and
    // adds one if needed.
    if (!_pool) {
        BasePool* pool = sceneObject()->GetComponent<BasePool>();
        if (!pool) pool = sceneObject()->AddComponent<BasePool>();
        pool->SetName(AudioPoolName);
        _pool = pool;
    }
    return _pool.get();
}

} // namespace Zeph::Audio

using Zeph::Audio::AudioManager;
ENG_COMPONENT(AudioManager);
