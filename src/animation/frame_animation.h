#pragma once
// Plays one of several named flip-book sequences at a time on the framework's chosen clock,
// looping or once, forwards or in reverse. Each frame stays for at least its time per frame
// of scaled clock time plus one engine frame.
#include <string>
#include <vector>

#include "animation/frame_animation_data.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "framework/update/time_manager.h"

class FrameAnimation : public eng::Component {
public:
    bool HasAnim(const std::string& name) const { return GetAnimData(name) != nullptr; }
    FrameAnimationData* GetAnimData(const std::string& name);
    const FrameAnimationData* GetAnimData(const std::string& name) const;
    void SetTimeScale(const std::string& animName, float timeScale);

    void Play() { Play(1.0f); }
    void Play(float timeScale);
    void Play(const std::string& name);
    void Play(const std::string& name, float timeScale);
    // Already playing: only its time scale changes.
    void Play(FrameAnimationData* data, float timeScale);
    void PlayPre(float timeScale);
    // Makes the sequence current and shows frame `frame` clamped to its frames; nothing runs.
    void PlayFrame(const std::string& name, int frame);
    void Pause(bool flag = true);
    // Shows the default sprite, then pauses.
    void Stop();

    FrameAnimationData* current() { return At(_curFrameAnimation); }
    std::string PlyingAnimName;

    void OnEnable() override;
    void OnDisable() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_animDatas", &FrameAnimation::_animDatas);
        r.Field("_autoPlay", &FrameAnimation::_autoPlay);
        r.Field("_animName", &FrameAnimation::_animName);
        r.Field("_useTimeType", &FrameAnimation::_useTimeType);
        r.Field("_defaultImg", &FrameAnimation::_defaultImg);
        r.Method("Play", static_cast<void (FrameAnimation::*)(const std::string&)>(&FrameAnimation::Play));
        r.Method("Stop", &FrameAnimation::Stop);
    }

    std::vector<FrameAnimationData> _animDatas;
    bool _autoPlay = false;
    std::string _animName;
    Zeph::TimeType _useTimeType = Zeph::TimeType::Animation;
    eng::Asset<eng::Sprite> _defaultImg;

private:
    // Sequences are kept by index: the list is data and may grow.
    FrameAnimationData* At(int index) { return index >= 0 && index < int(_animDatas.size()) ? &_animDatas[size_t(index)] : nullptr; }
    int IndexOf(const FrameAnimationData* d) const;
    void StopCurrent();
    eng::Routine Run(int index);

    eng::RoutineHandle _routine;
    int _curFrameAnimation = -1;
    int _preFrameAnim = -1;
};
