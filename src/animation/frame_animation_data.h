#pragma once
// One named flip-book sequence: its frames, where they are shown (a sprite renderer, a UI
// image, or both), its timing and its events.
#include <string>
#include <vector>

#include "animation/frame_animation_handler.h"
#include "engine/core/handle.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

struct FrameAnimationData {
    std::string Name;
    std::vector<eng::Asset<eng::Sprite>> Frames; // frame 1 first
    eng::Handle<eng::SpriteRenderer> Spr;
    eng::Handle<eng::Image> Img;
    float MilliSecPerFrame = 100;
    bool Loop = true;
    float TimeScale = 1;
    bool Stay = true;     // at a non-looping end, keep the last frame (else show frame 1)
    bool Destroy = false; // at a non-looping end, destroy the player's object
    bool Inverse = false; // last frame to first
    std::vector<FrameAnimationHandler> FrameEvents;
    IntEvent StartEvents;     // with 0
    IntEvent CompletedEvents; // with the number of frames
    bool IsPlaying = false;

    float SecPerFrame() const { return MilliSecPerFrame / 1000.0f; }
    int frameCount() const { return int(Frames.size()); }

    void Play(eng::SceneObject* self) {
        IsPlaying = true;
        StartEvents.Invoke(0, self);
    }
    void End(eng::SceneObject* self) {
        IsPlaying = false;
        CompletedEvents.Invoke(frameCount(), self);
    }
    void CallFrameEvent(int frame, eng::SceneObject* self) const {
        for (const FrameAnimationHandler& h : FrameEvents) h.Call(frame, self);
    }
    // Frame `frame` (from 1) on every target that is set.
    void Show(int frame) const {
        if (frame < 1 || frame > frameCount()) return;
        const eng::Asset<eng::Sprite>& f = Frames[size_t(frame - 1)];
        if (eng::SpriteRenderer* s = Spr.get()) s->SetSprite(f.path());
        if (eng::Image* i = Img.get()) i->SetSprite(f.path());
    }

    template <class R> static void Reflect(R& r) {
        r.Field("Name", &FrameAnimationData::Name);
        r.Field("Frames", &FrameAnimationData::Frames);
        r.Field("Spr", &FrameAnimationData::Spr);
        r.Field("Img", &FrameAnimationData::Img);
        r.Field("MilliSecPerFrame", &FrameAnimationData::MilliSecPerFrame);
        r.Field("Loop", &FrameAnimationData::Loop);
        r.Field("TimeScale", &FrameAnimationData::TimeScale);
        r.Field("Stay", &FrameAnimationData::Stay);
        r.Field("Destroy", &FrameAnimationData::Destroy);
        r.Field("Inverse", &FrameAnimationData::Inverse);
        r.Field("FrameEvents", &FrameAnimationData::FrameEvents);
        r.Field("StartEvents", &FrameAnimationData::StartEvents);
        r.Field("CompletedEvents", &FrameAnimationData::CompletedEvents);
    }
};
