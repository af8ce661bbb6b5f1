/*
 * Simulates particles in two stages. Animate ages and moves the live ones, removes the expired
 * ones, then works out from the cycle clock how many bursts and rate particles are due and spawns
 * them through Emit. It leaves the visible position, size and colour marked stale, and particles()
 * recomputes them on the next read. Play has to come before timed emission, since it resets the
 * clock and sorts the bursts that Animate walks by index. The range types and their loaders supply
 * the start values drawn for each new particle.
 */
#include "engine/anim/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace eng {

ENG_COMPONENT(ParticleEmitter);

// Equal ends return at once, so a fixed value uses up no random number.
float FloatRange::Draw() const { return min == max ? min : Random::Range(min, max); }

// One random value blends the whole colour, so a draw between red and blue lies on the line
// between them instead of mixing channels independently.
Color ColorRange::Draw() const {
    if (min == max) return min;
    return Color::Lerp(min, max, Random::Value());
}

bool FieldCodec<FloatRange>::Load(const Json& j, FloatRange& o, LoadContext& c) {
    if (j.is_number()) {
        if (!FieldCodec<float>::Load(j, o.min, c)) return false;
        o.max = o.min;
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        // Both ends go into a local first, so a bad second number leaves o as it was.
        FloatRange r;
        if (!FieldCodec<float>::Load(j[0], r.min, c) || !FieldCodec<float>::Load(j[1], r.max, c)) return false;
        o = r;
        return true;
    }
    c.Error("expected a number or [min, max], found " + JsonTypeName(j));
    return false;
}

bool FieldCodec<ColorRange>::Load(const Json& j, ColorRange& o, LoadContext& c) {
    // Two colours (strings or arrays) make a range; anything else is one colour.
    if (j.is_array() && j.size() == 2 && (j[0].is_string() || j[0].is_array())) {
        return FieldCodec<Color>::Load(j[0], o.min, c) && FieldCodec<Color>::Load(j[1], o.max, c);
    }
    if (!FieldCodec<Color>::Load(j, o.min, c)) return false;
    // Equal ends mark a fixed colour, which Draw returns without blending.
    o.max = o.min;
    return true;
}

ParticleEmitter::~ParticleEmitter() { AnimatedList::Remove(this); }

void ParticleEmitter::Awake() {
    if (maxParticles_ > kMaxParticles || maxParticles_ < 0) {
        Log::Error("Particle emitter on '" + sceneObject()->Path() + "': maxParticles " + std::to_string(maxParticles_) +
                   " is outside 0.." + std::to_string(kMaxParticles) + "; using " +
                   std::to_string(std::clamp(maxParticles_, 0, kMaxParticles)));
        // The capped value is what Emit compares the live count with, so it has to be in place
        // before Play starts emission.
        maxParticles_ = std::clamp(maxParticles_, 0, kMaxParticles);
    }
    if (playOnAwake_) Play();
}

void ParticleEmitter::OnEnable() { AnimatedList::Add(this, this); }
void ParticleEmitter::OnDisable() { AnimatedList::Remove(this); }

// On a paused emitter this only lifts the pause and keeps the cycle position. Otherwise the cycle
// starts again from 0, while particles already alive stay.
void ParticleEmitter::Play() {
    if (paused_ && playing_) {
        paused_ = false;
        return;
    }
    paused_ = false;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Animate walks the bursts with one forward index, so they must be in time order; the stable
    // sort keeps bursts of equal time in their listed order.
    std::stable_sort(bursts_.begin(), bursts_.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleEmitter::Pause() {
    if (playing_) paused_ = true;
}

void ParticleEmitter::Resume() { paused_ = false; }

// Clears the playing flag at once, even with particles still alive; Animate goes on ageing those
// until they expire.
void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

// Requests beyond maxParticles are dropped, not queued; a negative or zero n does nothing.
void ParticleEmitter::Emit(int n) {
    for (int i = 0; i < n && int(particles_.size()) < maxParticles_; ++i) Spawn();
}

namespace {
// Reduces the world scale to one positive factor, the larger of x and y with signs and z ignored:
// (-2, 1, 5) gives 2.
float ScaleOf(const Transform* t) {
    Vec3 s = t->lossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}
Vec2 Rotate(Vec2 v, float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void ParticleEmitter::Spawn() {
    const Transform* t = transform();
    float scale = ScaleOf(t);
    float r = radius_ * scale;
    Vec2 pos, dir;
    if (shape_ == EmitterShape::Circle) {
        // The arc runs from +X towards +Y, so 90 spreads particles over a quarter circle.
        float a = Random::Range(0.0f, std::clamp(arc_, 0.0f, 360.0f)) * kDeg2Rad;
        dir = {std::cos(a), std::sin(a)};
        // Uniform over the disc's area, or on its rim.
        float d = fromEdge_ ? r : r * std::sqrt(Random::Value());
        pos = dir * d;
    } else {
        // Along the emitter's up; a particle off the axis leans out as in a cone.
        float u = fromEdge_ ? (Random::Value() < 0.5f ? -1.0f : 1.0f) : Random::Range(-1.0f, 1.0f);
        pos = {u * r, 0};
        // At the right end u is 1, so an arc of 30 gives a lean of -30 degrees and a direction of
        // about (0.5, 0.87), up and outwards.
        float lean = -u * std::clamp(arc_, 0.0f, 90.0f) * kDeg2Rad;
        dir = {-std::sin(lean), std::cos(lean)};
    }
    Particle p;
    float speed = startSpeed_.Draw() * scale;
    if (space_ == SimulationSpace::World) {
        float rot = t->zRadians();
        p.simPosition = t->position().xy() + Rotate(pos, rot);
        p.velocity = Rotate(dir, rot) * speed;
    } else {
        // Local simulation keeps unscaled emitter space; the look applies the transform.
        p.simPosition = scale > 0 ? pos / scale : pos;
        // Dividing by the scale undoes the factor in speed: a drawn speed of 5 at scale 2 is 10 in
        // world units but stays 5 here. A scale of 0 skips the division.
        p.velocity = dir * (scale > 0 ? speed / scale : speed);
    }
    // The floor keeps the division by lifetime in UpdateLook away from zero.
    p.lifetime = std::max(startLifetime_.Draw(), 1e-3f);
    p.startSize = startSize_.Draw();
    p.rotation = startRotation_.Draw();
    p.startColor = startColor_.Draw();
    // Fills in the look now, because particles() refreshes only when marked stale and Emit can be
    // called between two Animate passes.
    UpdateLook(p, scale, t);
    particles_.push_back(p);
}

void ParticleEmitter::UpdateLook(Particle& p, float scale, const Transform* t) const {
    float u = Clamp01(p.age / p.lifetime);
    p.position = space_ == SimulationSpace::World ? p.simPosition : t->TransformPoint(p.simPosition).xy();
    // A start size of 0.5 at scale 2, shrinking from 1 to 0, measures 0.5 halfway through its
    // life.
    p.size = p.startSize * scale * (sizeOverLifetime_ ? Lerp(sizeFrom_, sizeTo_, u) : 1.0f);
    p.color = colorOverLifetime_ ? p.startColor * Color::Lerp(colorFrom_, colorTo_, u) : p.startColor;
}

void ParticleEmitter::Animate(float dt) {
    float scale = ScaleOf(transform());
    if (paused_ || dt <= 0) {
        // Frozen, but local particles still go where the emitter is.
        if (space_ == SimulationSpace::Local) {
            lookScale_ = scale;
            looksStale_ = true;
        }
        return;
    }
    // Age and move what lives.
    for (auto& p : particles_) {
        p.age += dt;
        p.simPosition += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under the maxParticles cap are free
    // for this frame's new ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        float before = cycleTime_;
        cycleTime_ += dt;
        // Bursts whose time the cycle reached (a burst at 0 goes on the first frame).
        while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= std::min(cycleTime_, duration_)) {
            Emit(bursts_[nextBurst_].count);
            ++nextBurst_;
        }
        // Counts only the part of the frame inside the cycle: with a duration of 5, going from 4.9
        // to 5.1 gives 0.1 s. The rest is added after the wrap below.
        float emitSpan = std::min(cycleTime_, duration_) - std::min(before, duration_);
        // More than a full emitter per frame changes nothing; it only overflows the count.
        const float rate = std::isfinite(rate_) ? std::clamp(rate_, 0.0f, 1e6f) : 0.0f;
        rateCarry_ = std::min(rateCarry_ + rate * std::max(emitSpan, 0.0f), float(kMaxParticles));
        int n = int(rateCarry_ + 1e-4f); // 20/s for 0.25 s is 5, not 4.9999
        // Rounding up may take slightly more than was carried, so the carry is lifted to n first
        // and cannot go negative.
        if (n > 0 && rateCarry_ < float(n)) rateCarry_ = float(n);
        rateCarry_ -= float(n);
        Emit(n);
        if (cycleTime_ >= duration_) {
            if (looping_) {
                cycleTime_ = std::fmod(cycleTime_, std::max(duration_, 1e-3f));
                nextBurst_ = 0;
                while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= cycleTime_) {
                    Emit(bursts_[nextBurst_].count);
                    ++nextBurst_;
                }
                // Credits the time already spent in the new cycle, which the next frame's span
                // leaves out; the particles it earns appear on that frame.
                rateCarry_ = std::min(rateCarry_ + rate * cycleTime_, float(kMaxParticles));
            } else {
                emitting_ = false;
            }
        }
    }
    // A cycle that has ended still counts as playing until its last particle has expired.
    if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
    lookScale_ = scale;
    looksStale_ = true;
}

const std::vector<Particle>& ParticleEmitter::particles() const {
    if (looksStale_) {
        looksStale_ = false;
        for (auto& p : particles_) UpdateLook(p, lookScale_, transform());
    }
    return particles_;
}

} // namespace eng
