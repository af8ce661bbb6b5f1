#pragma once
// Hands out sound players for clips, recycles them through the "AudioPool" on the manager's
// own object, and keeps a registry of live players so that the music and effects switches
// (and the group operations) reach every player of a kind at once.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/resources.h"
#include "framework/audio/audio_component.h"
#include "framework/audio/audio_player_type.h"
#include "framework/pool/base_pool.h"
#include "framework/singleton/persistent_singleton.h"

namespace Zeph::Audio {

using Clip = eng::Asset<eng::AudioClip>;

class AudioManager : public PersistentSingleton<AudioManager> {
public:
    static constexpr const char* AudioPoolName = "AudioPool";

    // Every creation goes through CreateAudioPlayer; each returns nullptr for a missing clip.
    static AudioComponent* Create(const Clip& audio, int type, float volume, bool loop, bool playOnAwake = true);
    static AudioComponent* Create(const Clip& audio, int type, bool loop, bool playOnAwake = true);
    static AudioComponent* CreateSFX(const Clip& audio);
    static AudioComponent* CreateSFX(const Clip& audio, float volume);
    static AudioComponent* CreateBGM(const Clip& audio, bool playOnAwake = true);
    static AudioComponent* CreateBGM(const Clip& audio, float volume, bool playOnAwake = true);

    AudioComponent* CreateAudioPlayer(const Clip& audio, int type, float volume, bool loop, bool playOnAwake);
    // The most recently pooled idle player, else a new one under the manager.
    AudioComponent* CreateAudioComponent(const std::string& clipName);

    void SetON_OFF(bool bgm, bool sfx);
    void SetBGMSwitch(bool on_off);
    void SetSFXSwitch(bool on_off);
    // Mutes each BGM player exactly when music is off, each SFX player when effects are off.
    void SetAudioPlayerVolume();

    void RegisterAudioPlayer(AudioComponent* audioC);
    void UnRegisterAudioPlayer(AudioComponent* audioC);

    void PlayAudioPlayer(int type);
    void PauseAudioPlayer(int type);
    void StopAudioPlayer(int type);
    void ContinueAudioPlayer(int type);
    // Recycles every player of the type, last registered first.
    void ClearAudioPlayer(int type);

    void PlayAll();
    virtual void PauseAll();
    virtual void StopAll();
    virtual void ContinueAll();
    virtual void ClearAll();

    static void Play(int type);
    static void Pause(int type);
    static void Stop(int type);
    static void Continue(int type);
    static void Clear(int type);
    static void Play();
    static void Pause();
    static void Stop();
    static void Contineu();
    static void Clear();

    // The pool on the manager's object, added there if the object has none.
    BasePool* Pool();
    // Live registered players, in registration order.
    std::vector<AudioComponent*> Players() const;

    bool BGMSwitch = false;
    bool SFXSwitch = false;

    template <class R> static void Reflect(R& r) {
        r.Field("BGMSwitch", &AudioManager::BGMSwitch);
        r.Field("SFXSwitch", &AudioManager::SFXSwitch);
    }

private:
    template <class F> void ForType(int type, F f);

    std::vector<eng::Handle<AudioComponent>> _players;
    eng::Handle<BasePool> _pool;
};

} // namespace Zeph::Audio

namespace Zeph {
using Audio::AudioManager;
} // namespace Zeph
