#include "arena/camera_manager.h"

#include "engine/anim/position_shake.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

ENG_COMPONENT(CameraManager);

void CameraManager::OnStart() {
    // Placed inside the arena rather than on the camera: shake the scene's camera, and the
    // arena canvas unless data lists the canvases.
    if (!sceneObject()->GetComponent<eng::Camera>())
        if (eng::Camera* camera = sceneObject()->world()->FindFirstActive<eng::Camera>()) _target = camera->sceneObject();
    if (_canvas.empty())
        if (eng::Canvas* canvas = sceneObject()->GetComponentInParent<eng::Canvas>()) _canvas.push_back(canvas);
}

void CameraManager::Shake(float duration, float strength, int vibrato, bool unscaled) {
    SetCanvasMode(eng::RenderMode::WorldSpace);
    _shaking = true;
    eng::Handle<CameraManager> self(this);
    // A shake already running is put back to its start first, so shakes never add up.
    eng::PositionShake* shake = eng::ShakePosition(_target ? _target.get() : sceneObject(), duration, strength, vibrato, 90, true);
    if (!shake) return;
    shake->Unscaled(unscaled);
    shake->OnComplete([self] {
        if (CameraManager* camera = self.get()) {
            camera->_shaking = false;
            camera->SetCanvasMode(eng::RenderMode::ScreenSpaceCamera);
        }
    });
}

void CameraManager::SetCanvasMode(eng::RenderMode mode) {
    for (auto& h : _canvas)
        if (eng::Canvas* canvas = h.get()) canvas->SetRenderMode(mode);
}
