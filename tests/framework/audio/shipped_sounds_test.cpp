/*
 * Loads the effects and the music by resource name through the real clip loader and measures their
 * samples and length, with no engine or playback involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_loader.h"
#include "engine/core/resources.h"

// The game's sounds render without clipping, effects stay short and end in silence, and the
// music loop is long enough not to tire.
TEST(ShippedSounds, RenderCleanly) {
    // Has to come before the first Load, which needs a loader for the AudioClip type.
    eng::RegisterAudioClipLoader();
    const char* effects[] = {"obstacle_thorn_collision", "obstacle_rebound_collision", "obstacle_coin_collision",
                             "boss_collision", "boss_show", "enemy_death", "cannon_death", "cannon_shield_destroy",
                             "shoot", "shell_death", "cannon_collision_shell", "shell_collision_shell",
                             "button_click", "coin_get", "power_up"};
    for (const char* name : effects) {
        auto clip = eng::Resources::Load<eng::AudioClip>(std::string("sounds/") + name);
        ASSERT_TRUE(clip) << name;
        std::vector<float> samples = clip->ReadAll();
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 1.0f) << name;
        // The lower bound catches a sound that renders silent or nearly so, which the clipping
        // check alone would let through.
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(clip->length(), 1.5f) << name;
        // A last sample close to zero keeps the effect from ending in an audible click.
        EXPECT_LT(std::fabs(samples.back()), 0.01f) << name;
    }
    auto music = eng::Resources::Load<eng::AudioClip>("sounds/bgm");
    ASSERT_TRUE(music);
    EXPECT_GE(music->length(), 30.0f);
    float peak = 0;
    for (float s : music->ReadAll()) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 1.0f);
}
