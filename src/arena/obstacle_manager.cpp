/*
 * Tracks a single current obstacle group, chosen from a template list by stage number. Load
 * replaces the tracked group and starts its growth, and the other calls act on it through a
 * handle, doing nothing when it is gone. The manager also holds the colour table that obstacles
 * read when they wake.
 */
#include "arena/obstacle_manager.h"

#include "arena/obstacle_group.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "flow/player_data/game_system.h"

ENG_COMPONENT(ObstacleManager);

void ObstacleManager::Load() {
    // Two loads without a clear between them would leave the old group standing for good.
    if (_curGroup) ClearAll();
    _curGroup = GenerateObstacleGroup(GameSystem::Level());
    if (ObstacleGroup* group = _curGroup.get()) group->Generate();
}

int ObstacleManager::CalcGroupIndex(int level) const {
    int count = int(_groups.size());
    if (count == 0) return -1;
    // The 64-bit step keeps level - 1 from overflowing. With 4 templates, level 6 gives 5 % 4 = 1,
    // and level 0 gives -1, which wraps to 3.
    int64_t i = (int64_t(level) - 1) % count;
    return int(i < 0 ? i + count : i);
}

ObstacleGroup* ObstacleManager::GenerateObstacleGroup(int level) {
    int index = CalcGroupIndex(level);
    if (index < 0) {
        eng::Log::Error("ObstacleManager: no obstacle group templates");
        return nullptr;
    }
    eng::SceneObject* object = _groups[size_t(index)].Instantiate(sceneObject());
    if (!object) return nullptr;
    ObstacleGroup* group = object->GetComponent<ObstacleGroup>();
    if (!group) {
        eng::Log::Error("ObstacleManager: group template " + std::to_string(index) + " has no ObstacleGroup");
        // Removes the instance so that an unusable template leaves nothing standing; the caller
        // gets null.
        object->world()->Destroy(object);
    }
    return group;
}

void ObstacleManager::ClearAll() {
    if (ObstacleGroup* group = _curGroup.get()) group->Destroy();
    _curGroup = nullptr;
}

void ObstacleManager::SetCollisionAll(bool on_off) {
    if (ObstacleGroup* group = _curGroup.get()) group->SetCollisionAll(on_off);
}

ObstacleStatus ObstacleManager::GetStatus(ObstacleType type) const {
    for (const ObstacleStatus& s : _status)
        if (s.IsThis(type)) return s;
    // A kind without an entry gets transparent black, which BaseObstacle::Awake puts on its image.
    return ObstacleStatus{ObstacleType::Rebound, eng::Color{0, 0, 0, 0}};
}

ObstacleGroup* ObstacleManager::CurGroup() const { return _curGroup.get(); }
