/*
 * Runs the audio manager against a real audio system with clips built in memory, and follows
 * players through their life. A Create call takes a player from the pool or makes one, applies the
 * switches as mute and lists it in Players. When the clip ends or the player is stopped or
 * cleared, its object is deactivated, it leaves Players and it goes back to the pool. Time moves
 * only through Step and StepSeconds, so playback ends at a point the test chooses.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/audio/audio_manager.h"
#include "support/engine_fixture.h"

using namespace Zeph::Audio;

namespace {

class AudioManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The audio system joins the engine that the base SetUp has just built, and the manager is
        // fetched last, when there is a world to hold it.
        engine->AddSystem(std::make_unique<eng::AudioSystem>(*engine), eng::AudioSystem::kOrder);
        AudioManager::ResetForTesting();
        manager = AudioManager::Instance();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        AudioManager::ResetForTesting();
    }
    // A clip of the given length in seconds.
    static Clip MakeClip(const char* name, float seconds) {
        // The sample count is seconds times kSampleRate, so 0.1 s gives a tenth of that rate; no
        // sound file is needed.
        Clip c;
        c.Set(std::string("test/") + name,
              std::make_shared<eng::AudioClip>(name, std::vector<float>(size_t(seconds * eng::AudioClip::kSampleRate), 0.1f)));
        return c;
    }
    // Counts idle players only; those in use are in Players().
    int Pooled() { return manager->Pool()->Count(); }

    AudioManager* manager = nullptr;
    Clip blip = MakeClip("blip", 0.1f);
    Clip song = MakeClip("song", 0.5f);
};

} // namespace

TEST_F(AudioManagerTest, MutedEffectStillPlaysToItsEndThenIsRecycledAndReused) {
    // Effects start switched off, which is why the new player is muted while its source still
    // runs.
    ASSERT_FALSE(manager->SFXSwitch);
    AudioComponent* player = AudioManager::CreateSFX(blip, 0.4f);
    ASSERT_NE(player, nullptr);
    eng::AudioSource* source = player->Player();
    EXPECT_TRUE(source->mute());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(player->sceneObject()->name(), "blipAudio Player");
    EXPECT_EQ(player->sceneObject()->parent(), manager->sceneObject());

    Step(3);
    EXPECT_GT(source->timeSamples(), 0); // advancing although muted
    EXPECT_EQ(manager->Players().size(), 1u);

    // 0.15 s outlasts the 0.1 s clip even without the three frames already played.
    StepSeconds(0.15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(player->sceneObject()->activeSelf());
    EXPECT_TRUE(manager->Players().empty());
    EXPECT_EQ(Pooled(), 1);

    manager->SetSFXSwitch(true);
    AudioComponent* again = AudioManager::CreateSFX(blip);
    // The same component comes back from the pool, and its mute is set anew from the switch, which
    // is now on.
    EXPECT_EQ(again, player);
    EXPECT_TRUE(again->sceneObject()->activeSelf());
    EXPECT_FALSE(again->Player()->mute());
    EXPECT_EQ(Pooled(), 0);
}

TEST_F(AudioManagerTest, SwitchesReachEveryLivePlayerOfTheirKind) {
    AudioComponent* sfx = AudioManager::CreateSFX(blip);
    AudioComponent* bgm = AudioManager::CreateBGM(song, 0.3f);
    AudioComponent* other = AudioManager::Create(blip, 7, 1.0f, true);
    EXPECT_TRUE(sfx->Player()->mute());
    EXPECT_TRUE(bgm->Player()->mute());
    EXPECT_FALSE(other->Player()->mute()); // neither switch covers other kinds
    EXPECT_TRUE(bgm->Player()->loop());

    manager->SetSFXSwitch(true);
    EXPECT_FALSE(sfx->Player()->mute());
    EXPECT_TRUE(bgm->Player()->mute());

    // Muted by hand first, so that its staying muted shows SetON_OFF passes over it; the call
    // swaps the other two, making music audible and effects muted.
    other->Player()->SetMute(true);
    manager->SetON_OFF(true, false);
    EXPECT_TRUE(sfx->Player()->mute());
    EXPECT_FALSE(bgm->Player()->mute());
    EXPECT_TRUE(other->Player()->mute());
}

TEST_F(AudioManagerTest, EffectsOfOneFrameTakeDifferentPlayers) {
    AudioComponent* a = AudioManager::CreateSFX(blip);
    AudioComponent* b = AudioManager::CreateSFX(blip);
    // The first player is still in use when the second is asked for, so it cannot be handed out
    // twice.
    EXPECT_NE(a, b);
    StepSeconds(0.3);
    EXPECT_EQ(Pooled(), 2);
    AudioComponent* c = AudioManager::CreateSFX(blip);
    AudioComponent* d = AudioManager::CreateSFX(blip);
    EXPECT_NE(c, d);
    // Both clips end together, so the test accepts either order of leaving the pool.
    EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
}

TEST_F(AudioManagerTest, PlayerSetUpSilentHasNoEndWatchUntilPlayed) {
    AudioComponent* player = AudioManager::Create(blip, AudioPlayerType::SFX, false, false);
    EXPECT_FALSE(player->Player()->isPlaying());
    // Three times the clip's length passes, yet the player is neither deactivated nor taken out of
    // Players.
    StepSeconds(0.3);
    EXPECT_TRUE(player->sceneObject()->activeSelf());
    EXPECT_EQ(manager->Players().size(), 1u);

    player->Play();
    EXPECT_TRUE(player->Player()->isPlaying());
    // Play started the watch as well as the sound, so 0.2 s is enough for the 0.1 s clip to end
    // and be recycled.
    StepSeconds(0.2);
    EXPECT_FALSE(player->sceneObject()->activeSelf());
    EXPECT_EQ(Pooled(), 1);
}

TEST_F(AudioManagerTest, PausedPlayerIsKeptAndStoppedOneIsRecycled) {
    AudioComponent* paused = AudioManager::CreateSFX(blip);
    AudioComponent* stopped = AudioManager::CreateSFX(blip);
    Step(2);
    // Pausing by kind stops both effects midway. Neither is playing during the next 0.3 s, so the
    // end watch must tell a pause from an end.
    AudioManager::Pause(AudioPlayerType::SFX);
    StepSeconds(0.3);
    EXPECT_TRUE(paused->sceneObject()->activeSelf());
    EXPECT_EQ(manager->Players().size(), 2u);

    // Stopping a paused player ends its pause, and the next frame recycles it without touching the
    // other one.
    stopped->Stop();
    Step(1);
    EXPECT_FALSE(stopped->sceneObject()->activeSelf());
    EXPECT_TRUE(paused->sceneObject()->activeSelf());

    AudioManager::Contineu();
    StepSeconds(0.2);
    EXPECT_FALSE(paused->sceneObject()->activeSelf());
    EXPECT_EQ(Pooled(), 2);
}

TEST_F(AudioManagerTest, ClearRecyclesLastRegisteredFirstAndLeavesMusicAlone) {
    AudioComponent* music = AudioManager::CreateBGM(song);
    AudioComponent* first = AudioManager::CreateSFX(blip);
    AudioComponent* second = AudioManager::CreateSFX(blip);
    AudioManager::Clear(AudioPlayerType::SFX);
    EXPECT_EQ(manager->Players(), std::vector<AudioComponent*>{music});
    EXPECT_TRUE(music->Player()->isPlaying());
    EXPECT_FALSE(first->sceneObject()->activeSelf());
    EXPECT_FALSE(second->sceneObject()->activeSelf());
    // `first` went into the pool last, so it comes out first.
    EXPECT_EQ(manager->CreateAudioComponent(""), first);
    EXPECT_EQ(manager->CreateAudioComponent(""), second);

    AudioManager::Clear();
    EXPECT_TRUE(manager->Players().empty());
    // Clear without a kind takes the music too. The two players just drawn with
    // CreateAudioComponent do not come back through it, so the count is 1 and not 3.
    EXPECT_EQ(Pooled(), 1);
}

TEST_F(AudioManagerTest, ThirtyFirstRecycledPlayerIsDestroyed) {
    // Handles instead of raw pointers, because a handle can be tested after its player has been
    // destroyed.
    std::vector<eng::Handle<AudioComponent>> players;
    // All 31 are made within one frame, so none is recycled early and reused.
    for (int i = 0; i < 31; ++i) players.emplace_back(AudioManager::CreateSFX(blip));
    EXPECT_EQ(manager->Pool()->PoolName(), "AudioPool");
    manager->ClearAudioPlayer(AudioPlayerType::SFX);
    EXPECT_EQ(Pooled(), 30);
    // Last registered first: the first player is the 31st recycled.
    EXPECT_FALSE(players[0]);
    for (int i = 1; i < 31; ++i) EXPECT_TRUE(players[i]) << i;
    // The handle is already empty before this frame; the world's own count is read after it, when
    // the destruction is complete.
    Step();
    EXPECT_EQ(world().CountAll<AudioComponent>(), 30);
}

TEST_F(AudioManagerTest, MissingClipCreatesNothing) {
    EXPECT_EQ(AudioManager::CreateSFX(Clip()), nullptr);
    EXPECT_EQ(AudioManager::CreateBGM(Clip("sounds/does_not_exist")), nullptr);
    // The clip is checked before a player is made, so a failed call leaves no stray object in the
    // world.
    EXPECT_EQ(world().CountAll<AudioComponent>(), 0);
}

TEST_F(AudioManagerTest, PooledPlayerDestroyedElsewhereIsReplaced) {
    AudioComponent* player = AudioManager::CreateSFX(blip);
    player->Broke();
    // Broke has returned the player to the pool, so this leaves the pool holding a dead entry that
    // the next CreateSFX must pass over.
    eng::Destroy(player->sceneObject());
    AudioComponent* fresh = AudioManager::CreateSFX(blip);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_TRUE(fresh->Player()->isPlaying());
}
