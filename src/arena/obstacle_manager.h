#pragma once
// Places the obstacle group of the current stage and removes it again.
#include <vector>

#include "arena/obstacle_type.h"
#include "engine/core/handle.h"
#include "engine/core/scene_loader.h"
#include "framework/singleton/scene_singleton.h"

class ObstacleGroup;

class ObstacleManager : public Zeph::SceneSingleton<ObstacleManager> {
public:
    // The group of GameSystem.Level, growing in. A group still standing is cleared first.
    void Load();
    ObstacleGroup* GenerateObstacleGroup(int level);
    // Stage n uses template (n - 1) mod count, counted upwards from 0 for any n.
    int CalcGroupIndex(int level) const;
    void ClearAll();
    void SetCollisionAll(bool on_off);
    ObstacleStatus GetStatus(ObstacleType type) const;
    ObstacleGroup* CurGroup() const;
    int GroupCount() const { return int(_groups.size()); }

    template <class R> static void Reflect(R& r) {
        r.Field("_groups", &ObstacleManager::_groups);
        r.Field("_status", &ObstacleManager::_status);
    }

private:
    std::vector<eng::TemplateRef> _groups;
    std::vector<ObstacleStatus> _status;
    eng::Handle<ObstacleGroup> _curGroup;
};
