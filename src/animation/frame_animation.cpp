/*
 * Starts, switches and stops sequences, while one coroutine, Run, does the timing. The Play
 * overloads end in the one taking a pointer, which turns it into an index, marks the entry as
 * playing and starts Run. Run looks its entry up again by index after each wait, because the list
 * may have changed meanwhile. The entry's IsPlaying, _curFrameAnimation and _routine together
 * describe what is playing, and the stopping methods each reset a different part of them.
 */
#include "animation/frame_animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

FrameAnimationData* FrameAnimation::GetAnimData(const std::string& name) {
    for (auto& d : _animDatas)
        if (d.Name == name) return &d;
    return nullptr;
}

const FrameAnimationData* FrameAnimation::GetAnimData(const std::string& name) const {
    for (auto& d : _animDatas)
        if (d.Name == name) return &d;
    return nullptr;
}

int FrameAnimation::IndexOf(const FrameAnimationData* d) const {
    // The pointer must point into _animDatas itself; a copy held elsewhere gives -1, which Play
    // ignores.
    if (!d || _animDatas.empty() || d < &_animDatas.front() || d > &_animDatas.back()) return -1;
    return int(d - &_animDatas.front());
}

void FrameAnimation::SetTimeScale(const std::string& animName, float timeScale) {
    if (FrameAnimationData* d = GetAnimData(animName)) d->TimeScale = timeScale;
}

void FrameAnimation::OnEnable() {
    if (_autoPlay) Play(_animName);
}

void FrameAnimation::OnDisable() {
    // Disabling only the component leaves its routines running: stop it too, so a later
    // Play cannot end up with two players on one sequence.
    StopCurrent();
    _curFrameAnimation = -1;
}

// Leaves _curFrameAnimation alone: each caller sets it next.
void FrameAnimation::StopCurrent() {
    if (FrameAnimationData* cur = current()) cur->IsPlaying = false;
    StopRoutine(_routine);
}

void FrameAnimation::Play(float timeScale) { Play(_animDatas.empty() ? nullptr : &_animDatas.front(), timeScale); }

void FrameAnimation::Play(const std::string& name) {
    FrameAnimationData* d = GetAnimData(name);
    if (d) Play(d, d->TimeScale);
}

void FrameAnimation::Play(const std::string& name, float timeScale) { Play(GetAnimData(name), timeScale); }

void FrameAnimation::Play(FrameAnimationData* data, float timeScale) {
    const int index = IndexOf(data);
    if (index < 0) return;
    // Stored before the early return, so a sequence already running picks up the new scale on its
    // next step.
    data->TimeScale = timeScale;
    if (data->IsPlaying) return;
    // PlayPre goes through here too, so calling it repeatedly alternates between two sequences:
    // from 0 to 2, back to 0, then 2 again. After a pause this records -1, and PlayPre then does
    // nothing.
    _preFrameAnim = _curFrameAnimation;
    if (current()) StopCurrent();
    _curFrameAnimation = index;
    data->Play(sceneObject());
    // A routine a soft pause left running would otherwise lose its handle and flip frames
    // alongside the new one, for good if it loops.
    StopRoutine(_routine);
    _routine = StartRoutine(Run(index));
    PlyingAnimName = data->Name;
}

void FrameAnimation::PlayPre(float timeScale) {
    if (FrameAnimationData* pre = At(_preFrameAnim)) Play(pre, timeScale);
}

void FrameAnimation::PlayFrame(const std::string& name, int frame) {
    FrameAnimationData* d = GetAnimData(name);
    if (!d) return;
    StopCurrent();
    _curFrameAnimation = IndexOf(d);
    // Events get the frame as passed, not clamped: 9 on a four-frame sequence calls the handlers
    // for 9 and shows frame 4.
    d->CallFrameEvent(frame, sceneObject());
    if (d->frameCount() > 0) d->Show(std::clamp(frame, 1, d->frameCount()));
}

void FrameAnimation::Pause(bool flag) {
    if (FrameAnimationData* cur = current()) cur->IsPlaying = false;
    _curFrameAnimation = -1;
    // Without the flag the routine keeps flipping frames on its own index until it ends or
    // something stops it.
    if (flag) StopRoutine(_routine);
}

void FrameAnimation::Stop() {
    // The default sprite is set before pausing, because Pause clears the index that current()
    // needs.
    if (FrameAnimationData* cur = current()) {
        if (eng::SpriteRenderer* s = cur->Spr.get()) s->SetSprite(_defaultImg.path());
        if (eng::Image* i = cur->Img.get()) i->SetSprite(_defaultImg.path());
    }
    Pause(true);
}

eng::Routine FrameAnimation::Run(int index) {
    FrameAnimationData* data = At(index);
    if (!data) co_return;
    const int n = data->frameCount();
    if (n == 0) {
        // Nothing to show: looping would spin on an empty list.
        eng::Log::Warning("FrameAnimation on '" + sceneObject()->Path() + "': sequence '" + data->Name +
                          "' has no frames");
        data->End(sceneObject());
        _curFrameAnimation = -1;
        co_return;
    }
    // Starts one step outside the frames, and 0 marks the end both ways. With four frames, forward
    // goes 0, 1, 2, 3, 4, 0 and reverse goes 5, 4, 3, 2, 1, 0.
    int frame = data->Inverse ? n + 1 : 0;
    data->Play(sceneObject()); // start events run a second time, as they always have
    float time = 0;
    for (;;) {
        while (time < data->SecPerFrame()) {
            time += Zeph::TimeManager::GetDeltaTime(_useTimeType) * data->TimeScale;
            co_await eng::Wait::NextFrame();
            data = At(index);
            if (!data) co_return;
        }
        frame = data->Inverse ? frame - 1 : (frame + 1) % (n + 1);
        if (frame == 0) {
            if (!data->Loop) {
                // In reverse, frame 1 is already showing here, so Stay makes no difference.
                if (!data->Stay) data->Show(1);
                if (data->Destroy) {
                    eng::Destroy(sceneObject());
                } else {
                    data->End(sceneObject());
                    _curFrameAnimation = -1;
                }
                co_return;
            }
            frame = data->Inverse ? n : 1;
        }
        data->Show(frame);
        data->CallFrameEvent(frame, sceneObject());
        co_await eng::Wait::NextFrame();
        data = At(index);
        if (!data) co_return;
        // Time beyond the frame's share is dropped: with 0.1 s per frame and steps of 0.03 s, the
        // wait ends at 0.12 and the next one starts from 0.
        time = 0;
    }
}

ENG_COMPONENT(FrameAnimation);
