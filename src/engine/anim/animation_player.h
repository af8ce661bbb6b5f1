#pragma once
// Plays named clips on its object, one at a time. Play(name) stops the others and goes on
// from the clip's current time, so a clip set to its end with speed -1 plays backwards:
//
//   auto& s = player->State("Open");
//   s.time = s.length(); s.speed = -1; player->Play("Open");
//
// Clip events call their method on the components of this object each time playback passes
// their time, in either direction, the first and last frame included; an event may start
// another clip. speed() scales every clip of the player (0 freezes, 1 resumes).
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {

class SceneObject;

struct AnimationState {
    ClipRef clip;
    float time = 0;
    float speed = 1;
    WrapMode wrap = WrapMode::Once;
    bool enabled = false; // playing
    float length() const { return clip ? clip->length : 0; }
    const std::string& name() const { return clip->name; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }

private:
    friend class AnimationPlayer;
    bool fresh = false; // just started: an event at the starting time fires too
    std::vector<Handle<SceneObject>> targets; // per track, resolved on first use
    bool resolved = false;
};

class AnimationPlayer : public Component, public Animated {
public:
    ~AnimationPlayer() override;
    // Plays the named clip; false (and a warning) when the player has no such clip.
    bool Play(std::string_view name);
    bool Play() { return defaultClip_.empty() ? false : Play(defaultClip_); }
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The clip's state (time, speed, wrap); null when the player has no such clip.
    AnimationState* GetState(std::string_view name);
    AnimationState& State(std::string_view name); // asserts the clip exists
    // Samples the named clip at a time without playing it.
    void Sample(std::string_view name, float time);

    void AddClip(ClipRef clip);
    const std::deque<AnimationState>& states() const { return states_; }
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    const std::string& defaultClip() const { return defaultClip_; }

    template <class R> static void Reflect(R& r) {
        r.Field("clips", &AnimationPlayer::clips_);
        r.Field("defaultClip", &AnimationPlayer::defaultClip_);
        r.Field("playAutomatically", &AnimationPlayer::playAutomatically_);
        r.Field("speed", &AnimationPlayer::speed_);
        r.Method("Play", static_cast<void (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::PlayByName));
        r.Method("Stop", static_cast<void (AnimationPlayer::*)()>(&AnimationPlayer::Stop));
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Animate(float dt) override;

private:
    void PlayByName(const std::string& name) { Play(name); }
    void Apply(AnimationState& s, float t);
    // Fires the events in the passed span; false when playback of s was taken over.
    bool FireEvents(AnimationState& s, float from, float to, bool includeFrom, int serial);
    void Advance(AnimationState& s, float dt);

    std::vector<ClipRef> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    float speed_ = 1;
    std::deque<AnimationState> states_; // stable while an event adds a clip
    int playSerial_ = 0; // bumped by Play and Stop so an event can take playback over
};

} // namespace eng
