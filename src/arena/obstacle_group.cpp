/*
 * Holds one obstacle layout, taken from the children of its scene object, and passes commands on
 * to them. Awake collects the children and Start fits the layout to the screen. Growing in,
 * switching collisions and breaking go through ForEachObstacle, which skips handles that have gone
 * dead and children without a BaseObstacle.
 */
#include "arena/obstacle_group.h"

#include "arena/arena_fit.h"
#include "arena/obstacles.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/value_define.h"
#include "framework/helpers/random_helper.h"

ENG_COMPONENT(ObstacleGroup);

template <class F> void ObstacleGroup::ForEachObstacle(F&& f) {
    for (auto& h : _obstacles)
        if (eng::SceneObject* o = h.get())
            if (BaseObstacle* obstacle = o->GetComponent<BaseObstacle>()) f(*obstacle);
}

void ObstacleGroup::GetObstacles() {
    _obstacles.clear();
    for (eng::SceneObject* child : sceneObject()->children()) _obstacles.push_back(child);
}

void ObstacleGroup::Start() {
    if (ArenaFit::IsTallScreen()) iPhoneX();
    Rebuild(ArenaFit::Ratio());
}

void ObstacleGroup::iPhoneX() {
    for (auto& h : _top)
        if (eng::RectTransform* rt = h.get()) GameTool::MoveAnchorPosition(*rt, {0, -ValueDefine::iPhoneXOffsetTop});
    for (auto& h : _bottom)
        if (eng::RectTransform* rt = h.get()) GameTool::MoveAnchorPosition(*rt, {0, ValueDefine::iPhoneXOffsetBottom});
}

void ObstacleGroup::Rebuild(eng::Vec2 ratio) {
    for (auto& h : _rebuild)
        if (eng::RectTransform* rt = h.get()) {
            eng::Vec2 p = rt->anchoredPosition();
            // Scales the position the piece has now, so repeated calls compound: x = 100 at ratio
            // 1.2 becomes 120, then 144.
            rt->SetAnchoredPosition({p.x * ratio.x, p.y * ratio.y});
        }
}

void ObstacleGroup::Generate() {
    ForEachObstacle([](BaseObstacle& o) { o.Generate(true); });
}

void ObstacleGroup::SetCollisionAll(bool on_off) {
    ForEachObstacle([&](BaseObstacle& o) { o.CollisionSwitch = on_off; });
}

void ObstacleGroup::Destroy() {
    // The loop walks the stored handles, not the live child list, so obstacles that destroy their
    // objects here do not disturb it.
    ForEachObstacle([](BaseObstacle& o) { o.Broke(true); });
    sceneObject()->world()->Destroy(sceneObject());
}

void ObstacleGroup::RandomObstacleType() {
    for (auto& h : _obstacles) {
        eng::SceneObject* o = h.get();
        if (!o) continue;
        if (BaseObstacle* old = o->GetComponent<BaseObstacle>()) o->world()->Destroy(old);
        // The draw ignores the old kind, so it may repeat it. The scene object itself stays, and
        // its place in _obstacles with it.
        switch (Zeph::RandomHelper::RandomEnum<ObstacleType>()) {
        case ObstacleType::Rebound: o->AddComponent<ReboundObstacle>(); break;
        case ObstacleType::Thorn: o->AddComponent<ThornObstacle>(); break;
        case ObstacleType::Coin: o->AddComponent<CoinObstacle>(); break;
        }
    }
}
