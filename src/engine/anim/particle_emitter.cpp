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
        maxParticles_ = std::clamp(maxParticles_, 0, kMaxParticles);
    }
    if (rateOverDistance_ > 0 && space_ == SimulationSpace::Local)
        Log::Error("Particle emitter on '" + sceneObject()->Path() +
                   "': rateOverDistance needs the World simulation space; it emits by time only");
    if (playOnAwake_) Play();
}

// A streak is one ribbon through everything emitted: switched off and on again (a pooled
// object taken for reuse) it starts afresh instead of reaching back to where it was.
void ParticleEmitter::OnEnable() {
    AnimatedList::Add(this, this);
    if (renderMode_ == ParticleRenderMode::Streak) Clear();
}
void ParticleEmitter::OnDisable() {
    AnimatedList::Remove(this);
    if (renderMode_ == ParticleRenderMode::Streak) Clear();
}

void ParticleEmitter::Clear() {
    if (!particles_.empty()) PictureChanges::Note();
    particles_.clear();
    hasLastPlace_ = false;
    sinceLastEmit_ = 0;
}

void ParticleEmitter::Play() {
    if (paused_ && playing_) {
        paused_ = false;
        return;
    }
    // A streak played again after a stop begins a new ribbon where the emitter is now.
    if (renderMode_ == ParticleRenderMode::Streak && !playing_) Clear();
    hasLastPlace_ = false;
    paused_ = false;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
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

void ParticleEmitter::Spawn() { SpawnAt(transform()->position().xy(), 0); }

void ParticleEmitter::SpawnAt(Vec2 world, float age) {
    const Transform* t = transform();
    float scale = ScaleOf(t);
    float r = radius_ * scale;
    Vec2 pos, dir;
    if (shape_ == EmitterShape::Circle) {
        float a = Random::Range(0.0f, std::clamp(arc_, 0.0f, 360.0f)) * kDeg2Rad;
        dir = {std::cos(a), std::sin(a)};
        // Uniform over the disc's area, or on its rim.
        float d = fromEdge_ ? r : r * std::sqrt(Random::Value());
        pos = dir * d;
    } else {
        // Along the emitter's up; a particle off the axis leans out as in a cone.
        float u = fromEdge_ ? (Random::Value() < 0.5f ? -1.0f : 1.0f) : Random::Range(-1.0f, 1.0f);
        pos = {u * r, 0};
        float lean = -u * std::clamp(arc_, 0.0f, 90.0f) * kDeg2Rad;
        dir = {-std::sin(lean), std::cos(lean)};
    }
    Particle p;
    float speed = startSpeed_.Draw() * scale;
    if (space_ == SimulationSpace::World) {
        float rot = t->zRadians();
        p.simPosition = world + Rotate(pos, rot);
        p.velocity = Rotate(dir, rot) * speed;
    } else {
        // Local simulation keeps unscaled emitter space; the look applies the transform.
        p.simPosition = scale > 0 ? pos / scale : pos;
        p.velocity = dir * (scale > 0 ? speed / scale : speed);
    }
    p.lifetime = std::max(startLifetime_.Draw(), 1e-3f);
    p.age = std::clamp(age, 0.0f, p.lifetime);
    p.startSize = startSize_.Draw();
    p.rotation = startRotation_.Draw();
    p.startColor = startColor_.Draw();
    UpdateLook(p, scale, t);
    if (particles_.empty()) lookScale_ = scale;
    particles_.push_back(p);
    PictureChanges::Note();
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
    // Nothing lives and nothing is made (most emitters of a busy arena: effects that ended,
    // kept to be used again): nothing to age, emit or bring up to date. The first particle
    // made again takes the scale of its time (SpawnAt).
    if (!playing_ && particles_.empty()) return;
    float scale = ScaleOf(transform());
    if (paused_ || dt <= 0) {
        // Frozen, but local particles still go where the emitter is.
        if (space_ == SimulationSpace::Local) {
            lookScale_ = scale;
            looksStale_ = true;
        }
        return;
    }
    // Age and move what lives. (Frozen ones that follow the emitter change with its
    // transform, which counts on its own.)
    if (!particles_.empty()) PictureChanges::Note();
    for (auto& p : particles_) {
        p.age += dt;
        p.simPosition += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        // Before the particles of the cycle, which are born where the emitter is now: the
        // list stays in the order of the emitter's way.
        EmitAlongTheWay(dt);
        float before = cycleTime_;
        cycleTime_ += dt;
        // Bursts whose time the cycle reached (a burst at 0 goes on the first frame).
        while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= std::min(cycleTime_, duration_)) {
            Emit(bursts_[nextBurst_].count);
            ++nextBurst_;
        }
        float emitSpan = std::min(cycleTime_, duration_) - std::min(before, duration_);
        // More than a full emitter per frame changes nothing; it only overflows the count.
        const float rate = std::isfinite(rate_) ? std::clamp(rate_, 0.0f, 1e6f) : 0.0f;
        rateCarry_ = std::min(rateCarry_ + rate * std::max(emitSpan, 0.0f), float(kMaxParticles));
        int n = int(rateCarry_ + 1e-4f); // 20/s for 0.25 s is 5, not 4.9999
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
                rateCarry_ = std::min(rateCarry_ + rate * cycleTime_, float(kMaxParticles));
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
    lookScale_ = scale;
    looksStale_ = true;
}

void ParticleEmitter::EmitAlongTheWay(float dt) {
    if (!(rateOverDistance_ > 0) || space_ != SimulationSpace::World) return;
    Vec2 here = transform()->position().xy();
    if (!std::isfinite(here.x) || !std::isfinite(here.y)) return;
    if (!hasLastPlace_) {
        // The way starts here, with a particle, so a streak begins where the emitter began.
        hasLastPlace_ = true;
        lastPlace_ = here;
        sinceLastEmit_ = 0;
        if (int(particles_.size()) < maxParticles_) SpawnAt(here, 0);
        return;
    }
    const Vec2 from = lastPlace_, way = here - from;
    float length = std::sqrt(way.x * way.x + way.y * way.y);
    lastPlace_ = here;
    if (!(length > 0)) return;
    const float spacing = 1.0f / std::min(rateOverDistance_, 1e4f);
    // Evenly spaced along the way since the last frame; the earlier ones were passed earlier
    // in the frame, so they are older. At most a full emitter, however far it jumped.
    float along = spacing - sinceLastEmit_, last = -sinceLastEmit_;
    for (int room = maxParticles_ - int(particles_.size()); along <= length && room > 0; --room) {
        SpawnAt(from + way * (along / length), dt * (1 - along / length));
        last = along;
        along += spacing;
    }
    sinceLastEmit_ = std::min(length - last, spacing);
}

bool ParticleEmitter::StreakHead(Particle& out) const {
    if (particles_.empty()) return false;
    out = particles_.back();
    out.age = 0;
    out.simPosition = space_ == SimulationSpace::World ? transform()->position().xy() : Vec2{0, 0};
    UpdateLook(out, lookScale_, transform());
    return true;
}

const std::vector<Particle>& ParticleEmitter::particles() const {
    if (looksStale_) {
        looksStale_ = false;
        for (auto& p : particles_) UpdateLook(p, lookScale_, transform());
    }
    return particles_;
}

} // namespace eng
