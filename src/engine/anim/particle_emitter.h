#pragma once
// A particle emitter, simulated here and drawn by the renderer from particles(): every live
// particle's world position, size (world units, the emitter's scale applied), rotation,
// colour and the emitter's sprite path. In the Streak render mode the live particles, in the
// order they were emitted, are the points of one ribbon drawn from the oldest to the emitter.
#include <string>
#include <vector>

#include "engine/anim/animated.h"
#include "engine/core/component.h"
#include "engine/core/enum_traits.h"
#include "engine/core/math.h"
#include "engine/core/picture_changes.h"
#include "engine/core/reflection.h"

namespace eng {

// A value fixed (min == max) or drawn between two. Data: a number or [min, max].
struct FloatRange {
    float min = 0, max = 0;
    float Draw() const;
};
struct ColorRange {
    Color min, max;
    Color Draw() const;
};
template <> struct FieldCodec<FloatRange> { static bool Load(const Json& j, FloatRange& o, LoadContext& c); };
template <> struct FieldCodec<ColorRange> { static bool Load(const Json& j, ColorRange& o, LoadContext& c); };

enum class EmitterShape { Circle = 0, Cone = 1 };
enum class SimulationSpace { World = 0, Local = 1 };
// Billboard: each particle a sprite. Streak: one ribbon through the particles, its width the
// particle's size, its colour the particle's, the sprite's middle column across its width.
enum class ParticleRenderMode { Billboard = 0, Streak = 1 };

struct ParticleBurst {
    float time = 0;
    int count = 10;
    template <class R> static void Reflect(R& r) {
        r.Field("time", &ParticleBurst::time);
        r.Field("count", &ParticleBurst::count);
    }
};

struct Particle {
    Vec2 position;     // world units
    float size = 1;    // world units
    float rotation = 0; // degrees
    Color color;
    // Simulation state.
    Vec2 simPosition;  // in the simulation space
    Vec2 velocity;     // in the simulation space
    float startSize = 1;
    Color startColor;
    float age = 0, lifetime = 1;
};

class ParticleEmitter : public Component, public Animated {
public:
    ~ParticleEmitter() override;

    // Starts (or resumes when paused) emitting from the start of the cycle.
    void Play();
    void Pause();
    void Resume();
    // Stops emitting; live particles run out unless cleared as well.
    void Stop(bool clear = false);
    // Forgets every live particle and where the last one was emitted, so nothing links the
    // emitter's next particle to an earlier place (a reused effect starts a fresh streak).
    void Clear();
    // Emits n particles now.
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Still making particles (playing and not stopped or past a one-shot's duration).
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return int(particles_.size()); }
    // Looks (position, size, colour) are brought up to date when read, so frames that draw
    // nothing (headless) never compute them.
    const std::vector<Particle>& particles() const;
    const std::string& sprite() const { return sprite_; }
    ParticleRenderMode renderMode() const { return renderMode_; }
    // A streak's front while emitting: the look of a particle born at the emitter now, with
    // the newest particle's start size and colour; false when no particle lives.
    bool StreakHead(Particle& out) const;

    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    float rateOverTime() const { return rate_; }
    void SetRateOverTime(float r) { rate_ = r; }
    // Particles per world unit the emitter moves, spread along its way (World simulation).
    void SetRateOverDistance(float r) { rateOverDistance_ = r; }
    void SetRenderMode(ParticleRenderMode m) {
        renderMode_ = m;
        PictureChanges::Note();
    }
    void SetStartColor(ColorRange c) { startColor_ = c; }
    void SetStartSpeed(FloatRange s) { startSpeed_ = s; }
    void SetStartSize(FloatRange s) { startSize_ = s; }
    void SetStartLifetime(FloatRange l) { startLifetime_ = l; }
    void SetBursts(std::vector<ParticleBurst> b) { bursts_ = std::move(b); }
    void SetDuration(float d) { duration_ = d; }
    void SetLooping(bool l) { looping_ = l; }
    void SetShape(EmitterShape s, float arcOrAngle, bool fromEdge) { shape_ = s; arc_ = arcOrAngle; fromEdge_ = fromEdge; }
    // These change how live particles look, so they count as changes to the picture.
    void SetSimulationSpace(SimulationSpace s) {
        space_ = s;
        PictureChanges::Note();
    }
    void SetColorOverLifetime(Color from, Color to) {
        colorOverLifetime_ = true, colorFrom_ = from, colorTo_ = to;
        PictureChanges::Note();
    }
    void SetSizeOverLifetime(float from, float to) {
        sizeOverLifetime_ = true, sizeFrom_ = from, sizeTo_ = to;
        PictureChanges::Note();
    }
    void SetSprite(std::string path) {
        sprite_ = std::move(path);
        PictureChanges::Note();
    }

    template <class R> static void Reflect(R& r) {
        r.Field("duration", &ParticleEmitter::duration_);
        r.Field("looping", &ParticleEmitter::looping_);
        r.Field("playOnAwake", &ParticleEmitter::playOnAwake_);
        r.Field("maxParticles", &ParticleEmitter::maxParticles_);
        r.Field("startLifetime", &ParticleEmitter::startLifetime_);
        r.Field("startSpeed", &ParticleEmitter::startSpeed_);
        r.Field("startSize", &ParticleEmitter::startSize_);
        r.Field("startRotation", &ParticleEmitter::startRotation_);
        r.Field("startColor", &ParticleEmitter::startColor_);
        r.Field("rateOverTime", &ParticleEmitter::rate_);
        r.Field("rateOverDistance", &ParticleEmitter::rateOverDistance_);
        r.Field("renderMode", &ParticleEmitter::renderMode_);
        r.Field("bursts", &ParticleEmitter::bursts_);
        r.Field("shape", &ParticleEmitter::shape_);
        r.Field("radius", &ParticleEmitter::radius_);
        r.Field("arc", &ParticleEmitter::arc_);
        r.Field("fromEdge", &ParticleEmitter::fromEdge_);
        r.Field("simulationSpace", &ParticleEmitter::space_);
        r.Field("colorOverLifetime", &ParticleEmitter::colorOverLifetime_);
        r.Field("colorFrom", &ParticleEmitter::colorFrom_);
        r.Field("colorTo", &ParticleEmitter::colorTo_);
        r.Field("sizeOverLifetime", &ParticleEmitter::sizeOverLifetime_);
        r.Field("sizeFrom", &ParticleEmitter::sizeFrom_);
        r.Field("sizeTo", &ParticleEmitter::sizeTo_);
        r.Field("sprite", &ParticleEmitter::sprite_);
        r.Method("Play", static_cast<void (ParticleEmitter::*)()>(&ParticleEmitter::Play));
        r.Method("Stop", static_cast<void (ParticleEmitter::*)()>(&ParticleEmitter::StopEmitting));
        r.Method("Emit", &ParticleEmitter::Emit);
    }

    // Live particles per emitter at most: a larger maxParticles is reported and capped.
    static constexpr int kMaxParticles = 10000;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Animate(float dt) override;

private:
    void StopEmitting() { Stop(false); }
    // At the emitter's shape, or (world simulation) at a given world point, already aged.
    void Spawn();
    void SpawnAt(Vec2 world, float age);
    void EmitAlongTheWay(float dt);
    void UpdateLook(Particle& p, float scale, const Transform* t) const;

    float duration_ = 5;
    bool looping_ = true;
    bool playOnAwake_ = true;
    int maxParticles_ = 1000;
    FloatRange startLifetime_{5, 5};
    FloatRange startSpeed_{5, 5};
    FloatRange startSize_{1, 1};
    FloatRange startRotation_{0, 0};
    ColorRange startColor_;
    float rate_ = 10;
    float rateOverDistance_ = 0;
    ParticleRenderMode renderMode_ = ParticleRenderMode::Billboard;
    std::vector<ParticleBurst> bursts_;
    EmitterShape shape_ = EmitterShape::Circle;
    float radius_ = 1;
    float arc_ = 360; // circle: the arc in degrees from +X; cone: the half angle in degrees
    bool fromEdge_ = false;
    SimulationSpace space_ = SimulationSpace::World;
    bool colorOverLifetime_ = false;
    Color colorFrom_ = Color::White(), colorTo_ = Color::White();
    bool sizeOverLifetime_ = false;
    float sizeFrom_ = 1, sizeTo_ = 1;
    std::string sprite_;

    mutable std::vector<Particle> particles_; // looks refreshed by particles()
    mutable bool looksStale_ = false;
    float lookScale_ = 1; // the emitter's scale when it last moved on
    bool playing_ = false, emitting_ = false, paused_ = false;
    float cycleTime_ = 0, rateCarry_ = 0;
    size_t nextBurst_ = 0;
    // Emission by distance: where the emitter was last frame, and how far it has gone since
    // its last particle.
    Vec2 lastPlace_;
    bool hasLastPlace_ = false;
    float sinceLastEmit_ = 0;
};

} // namespace eng

ENG_REFLECT_ENUM(eng::EmitterShape, {"Circle", 0}, {"Cone", 1});
ENG_REFLECT_ENUM(eng::SimulationSpace, {"World", 0}, {"Local", 1});
ENG_REFLECT_ENUM(eng::ParticleRenderMode, {"Billboard", 0}, {"Streak", 1});
