#pragma once
// One designer-made layout of obstacles. On its first frame it fits itself to the screen:
// _top and _bottom pieces move clear of a notch, _rebuild pieces scale their positions
// with the arena canvas.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

class BaseObstacle;

class ObstacleGroup : public eng::Component {
public:
    void GetObstacles();
    void iPhoneX();
    void Rebuild(eng::Vec2 ratio);
    void Generate();
    void SetCollisionAll(bool on_off);
    // Breaks every obstacle with its effect, then removes the group.
    void Destroy();
    // A layout tool: every obstacle becomes a kind drawn at random.
    void RandomObstacleType();
    const std::vector<eng::Handle<eng::SceneObject>>& Obstacles() const { return _obstacles; }

    template <class R> static void Reflect(R& r) {
        r.Field("_top", &ObstacleGroup::_top);
        r.Field("_bottom", &ObstacleGroup::_bottom);
        r.Field("_rebuild", &ObstacleGroup::_rebuild);
    }

    void Awake() override { GetObstacles(); }
    void Start() override;

private:
    template <class F> void ForEachObstacle(F&& f);

    std::vector<eng::Handle<eng::RectTransform>> _top, _bottom, _rebuild;
    std::vector<eng::Handle<eng::SceneObject>> _obstacles;
};
