/*
 * Creates the developer objects in the engine's world, once per world and only in a developer run.
 */
#include "flow/platform_bridge/dev_aids.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "flow/platform_bridge/cheat_function.h"
#include "flow/platform_bridge/test_case.h"
#include "framework/diagnostics/fps_counter.h"

bool PlaceDevAids(eng::Engine& engine) {
    if (!engine.options().dev) return false;
    eng::World& world = engine.world();
    // An existing CheatFunction stands for the whole set, so the other two aids are not looked
    // for.
    if (world.CountAll<CheatFunction>() > 0) return true;
    eng::SceneObject* cheat = world.CreateObject("CheatFunction");
    // No SetPersistent here, unlike the two below: CheatFunction makes its own object persistent
    // in Awake.
    cheat->AddComponent<CheatFunction>();
    eng::SceneObject* probe = world.CreateObject("TestCase");
    probe->SetPersistent(true);
    probe->AddComponent<TestCase>();
    eng::SceneObject* fps = world.CreateObject("FPSCounter");
    fps->SetPersistent(true);
    fps->AddComponent<Zeph::Diagnostics::FPSCounter>();
    return true;
}
