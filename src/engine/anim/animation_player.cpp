/*
 * Plays clips on an object and its children, one at a time. Each clip has a state with its time,
 * speed and wrap mode; Play enables one state and resets the others, and the animation pass then
 * calls Animate, which moves the time, writes the pose and fires the events passed on the way.
 * Events call methods that may stop, switch, disable or destroy this player, so a serial number
 * raised by Play and Stop tells a running step that it is out of date.
 */
#include "engine/anim/animation_player.h"

#include <cassert>

#include "engine/anim/anim_property.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace eng {

ENG_COMPONENT(AnimationPlayer);

AnimationPlayer::~AnimationPlayer() { AnimatedList::Remove(this); }

void AnimationPlayer::Awake() {
    // The configured clips become states here, so none of them can be found by name before Awake.
    for (auto& c : clips_) AddClip(c);
    clips_.clear();
}

void AnimationPlayer::AddClip(ClipRef clip) {
    if (!clip) {
        Log::Warning("AnimationPlayer on '" + sceneObject()->Path() + "': a clip failed to load");
        return;
    }
    for (auto& s : states_)
        if (s.clip->name == clip->name) {
            // Replacing a clip keeps the state's time and whether it is playing. The new tracks
            // may name other children, so the targets are looked up again.
            s.clip = clip;
            s.wrap = clip->wrap;
            s.resolved = false;
            return;
        }
    AnimationState s;
    s.clip = clip;
    s.wrap = clip->wrap;
    states_.push_back(std::move(s));
    if (defaultClip_.empty()) defaultClip_ = clip->name;
}

void AnimationPlayer::OnEnable() {
    AnimatedList::Add(this, this);
    // A clip still marked as playing from before a disable goes on from its time; the default clip
    // starts only when nothing is playing.
    if (playAutomatically_ && !IsPlaying() && !defaultClip_.empty()) Play(defaultClip_);
}

void AnimationPlayer::OnDisable() { AnimatedList::Remove(this); }

AnimationState* AnimationPlayer::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

AnimationState& AnimationPlayer::State(std::string_view name) {
    AnimationState* s = GetState(name);
    assert(s && "AnimationPlayer::State: no clip of that name; use GetState to test");
    return *s;
}

bool AnimationPlayer::Play(std::string_view name) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Warning("AnimationPlayer on '" + sceneObject()->Path() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    ++playSerial_;
    for (auto& o : states_)
        if (&o != s && (o.enabled || o.time != 0)) {
            o.enabled = false;
            o.time = 0;
        }
    // Playing a clip that already runs does not restart it. One that was off starts from the time
    // its state holds, and the fresh mark lets events exactly at that time fire.
    if (!s->enabled) {
        s->enabled = true;
        s->fresh = true;
    }
    // The pose is written at once, so the object does not show its old one until the next
    // animation pass.
    Apply(*s, s->time);
    return true;
}

void AnimationPlayer::Stop() {
    ++playSerial_;
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void AnimationPlayer::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        ++playSerial_;
        s->enabled = false;
        s->time = 0;
    }
}

bool AnimationPlayer::IsPlaying() const {
    for (auto& s : states_)
        if (s.enabled) return true;
    return false;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s.enabled && s.clip->name == name) return true;
    return false;
}

void AnimationPlayer::Sample(std::string_view name, float time) {
    // Only the pose is written: the state's time stays as it is and no events fire.
    if (AnimationState* s = GetState(name)) Apply(*s, time);
}

void AnimationPlayer::Apply(AnimationState& s, float t) {
    const auto& tracks = s.clip->tracks;
    // Children are looked up once per clip, on first use, so a missing one is warned about once. A
    // child added later is not picked up until the clip is replaced.
    if (!s.resolved) {
        s.resolved = true;
        s.targets.clear();
        for (auto& tr : tracks) {
            SceneObject* o = sceneObject()->Find(tr.path);
            if (!o)
                Log::Warning("Clip '" + s.clip->name + "' on '" + sceneObject()->Path() + "': no child '" + tr.path + "'");
            s.targets.emplace_back(o);
        }
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        SceneObject* o = s.targets[i].get();
        if (!o) continue;
        const AnimationTrack& tr = tracks[i];
        float v[4] = {0, 0, 0, 0};
        if (tr.channel >= 0) {
            // Setting writes the whole value, so the present one is read first and only the chosen
            // part is overwritten: a track on "localPosition.y" keeps x and z.
            if (!tr.property->get(*o, v)) continue;
            tr.Sample(t, v + tr.channel);
        } else {
            tr.Sample(t, v);
        }
        tr.property->set(*o, v);
    }
}

// Fires the events between two times, backwards in reverse order. The end counts and the start
// normally does not: an event at 0.5 fires in the step from 0.4 to 0.5 and not again from 0.5 to
// 0.6. Returns false once a handler has made this step obsolete, and the caller must then leave
// the state alone.
bool AnimationPlayer::FireEvents(AnimationState& s, float from, float to, bool includeFrom, int serial) {
    const auto& events = s.clip->events;
    auto fire = [&](const AnimationEvent& e) {
        // The clip is shared: keep the event, the player may be gone after the call.
        AnimationEvent ev = e;
        if (sceneObject()->SendMessage(ev.function, ev.arg) == 0)
            Log::Warning("Clip '" + s.clip->name + "' on '" + sceneObject()->Path() + "': no component has a method '" +
                         ev.function + "'");
        // IsAlive comes first, because the handler may have destroyed the player.
        return IsAlive() && isActiveAndEnabled() && playSerial_ == serial && s.enabled;
    };
    if (from <= to) {
        for (const auto& e : events)
            if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to)
                if (!fire(e)) return false;
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((includeFrom ? it->time <= from : it->time < from) && it->time >= to)
                if (!fire(*it)) return false;
    }
    return true;
}

void AnimationPlayer::Advance(AnimationState& s, float dt) {
    const int serial = playSerial_;
    const float len = s.length();
    float d = dt * speed_ * s.speed;
    float from = s.time;
    bool fresh = s.fresh;
    s.fresh = false;
    bool forward = d >= 0;
    float to = from + d;
    // The pose comes first, so an event that hands over to another clip leaves this one's
    // pose of this frame (its last frame, usually) in place.
    if (s.wrap == WrapMode::Loop && len > 0) {
        int laps = 0;
        float end = to;
        // Folds the time back into the clip and counts the passes over the seam. With length 1, a
        // step from 0.9 to 1.2 is one lap and ends at 0.2, firing events after 0.9 up to 1, then
        // from 0 to 0.2. The cap bounds the work when the length is tiny against the step.
        while ((forward ? end >= len : end <= 0) && laps < 1000) {
            end += forward ? -len : len;
            ++laps;
        }
        s.time = end;
        Apply(s, end);
        // Each pass over the seam fires the events up to the end, then from the start again.
        for (int i = 0; i < laps; ++i) {
            if (!FireEvents(s, from, forward ? len : 0, fresh, serial)) return;
            from = forward ? 0 : len;
            fresh = true;
        }
        FireEvents(s, from, end, fresh, serial);
        return;
    }
    // Once and Clamp stop at the edge; a Loop clip of zero length also comes here. Backwards the
    // edge is 0, so a Once clip with negative speed must start from a later time or it ends on its
    // first step.
    bool ended = forward ? to >= len : to <= 0;
    if (ended) to = forward ? len : 0;
    s.time = to;
    Apply(s, to);
    if (!FireEvents(s, from, to, fresh, serial)) return;
    // Only Once switches itself off. Clamp stays enabled on its last pose, so IsPlaying remains
    // true until it is stopped or another clip is played.
    if (ended && s.wrap == WrapMode::Once) {
        s.enabled = false;
        s.time = 0;
    }
}

void AnimationPlayer::Animate(float dt) {
    for (auto& s : states_)
        if (s.enabled) {
            // An event may have destroyed the player or started another clip, so the loop is left
            // right after this call. A clip started that way first advances in a later pass.
            Advance(s, dt);
            return; // one clip at a time
        }
}

} // namespace eng
