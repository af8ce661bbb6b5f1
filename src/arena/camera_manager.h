#pragma once
// Shakes the whole picture: the canvases listed in _canvas go to world space for the
// shake, so they stay put in the world and shake on screen with the camera that moves.
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "framework/singleton/scene_singleton.h"

class CameraManager : public Zeph::SceneSingleton<CameraManager> {
public:
    // Random offsets of up to strength world units, vibrato a second, randomness 90
    // degrees; the camera ends exactly where it started.
    // unscaled: on real time, so a slow motion does not slow the shake.
    void Shake(float duration, float strength, int vibrato, bool unscaled = false);
    bool IsShaking() const { return _shaking; }

    template <class R> static void Reflect(R& r) { r.Field("_canvas", &CameraManager::_canvas); }

protected:
    void OnStart() override;

private:
    void SetCanvasMode(eng::RenderMode mode);

    std::vector<eng::Handle<eng::Canvas>> _canvas;
    eng::Handle<eng::SceneObject> _target; // the camera's object when this one has none
    bool _shaking = false;
};
