#pragma once
// Base of every arena effect: it registers with the effect registry when created and, unless
// told otherwise, destroys itself after _duration seconds of real time. Broke() is the one
// way out, whether from that delay or from EffectManager.ClearAll.
#include "animation/simple_animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class BaseEffect : public eng::Component {
public:
    void Run() { OnRun(); }
    void Pause() { OnPause(); }
    void Continue() { OnContinue(); }
    void Stop() { OnStop(); }
    // Cancels the pending destruction, unregisters, then destroys the object. A second call
    // does nothing.
    void Broke();

    eng::SceneObject* GO();
    eng::Transform* TF();
    bool IsBroken() const { return _broken; }
    float Duration() const { return _duration; }

    template <class R> static void Reflect(R& r) {
        r.Field("_autoDestroy", &BaseEffect::_autoDestroy);
        r.Field("_duration", &BaseEffect::_duration);
    }

    void Awake() final;
    void Start() final { OnStart(); }
    void OnDestroy() final;

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnRun() {}
    virtual void OnPause() {}
    virtual void OnContinue() {}
    virtual void OnStop() {}
    virtual void OnBroke() {}

    bool _autoDestroy = true;
    float _duration = 2;
    SimpleAnimator::AnimHandle _brokeDelay;

private:
    void Unregister();

    eng::Handle<eng::SceneObject> _go;
    eng::Handle<eng::Transform> _tf;
    bool _broken = false;
};
