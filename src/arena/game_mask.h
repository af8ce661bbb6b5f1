#pragma once
// The coloured bands around the arena, tinted with the boss's background colour. On tall
// screens the upper and lower bands move clear of the notch and the home bar.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/singleton/scene_singleton.h"

class GameMask : public Zeph::SceneSingleton<GameMask> {
public:
    // Every band to color over 0.5 s of unscaled time.
    void SetColor(eng::Color color);
    void SetActive(bool active);
    void iPhoneX();
    // Fits the bands once, when the arena canvas has its size.
    void OnRebuild();

    template <class R> static void Reflect(R& r) {
        r.Field("_imgs", &GameMask::_imgs);
        r.Field("_topRT", &GameMask::_topRT);
        r.Field("_bottomRT", &GameMask::_bottomRT);
        r.Field("_go", &GameMask::_go);
        r.Field("_boss", &GameMask::_boss);
    }

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    std::vector<eng::Handle<eng::Image>> _imgs;
    eng::Handle<eng::RectTransform> _topRT, _bottomRT;
    eng::Handle<eng::SceneObject> _go;
    // The boss's transform (else the boss of the scene): its height decides how far the
    // bands move.
    eng::Handle<eng::Transform> _boss;
    bool _fitted = false;
    int _rebuildId = 0;
};
