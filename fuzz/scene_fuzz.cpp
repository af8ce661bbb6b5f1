// Scenes and templates (content/scenes, content/ui): built into a headless engine with
// every component type of the game, run for a few frames, then destroyed. A template file
// (one object) is built as a scene holding it.
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/frame/engine.h"
#include "engine/platform/kv_store.h"
#include "fuzz_target.h"
#include "game/assembly/game_wiring.h"

RICOCHET_FUZZ_TARGET(scene) {
    fuzz::Quiet();
    static eng::Engine* engine = [] {
        eng::SetStore(nullptr);
        ConnectGame(); // scenes of the game run on its own wiring
        eng::Options o;
        o.headless = true;
        return new eng::Engine(o, true);
    }();
    eng::Json j;
    if (!eng::Resources::ParseJson(fuzz::Text(data, size), j, "fuzz.json")) return 0;
    if (!j.is_object() || !j.contains("objects")) j = eng::Json{{"objects", eng::Json::array({std::move(j)})}};
    eng::World& world = engine->world();
    if (eng::SceneLoader::BuildScene(world, j, "fuzz.json", {})) {
        for (int i = 0; i < 3; ++i) engine->Frame(1.0 / 60);
    }
    for (eng::SceneObject* root : std::vector<eng::SceneObject*>(world.roots())) eng::Destroy(root);
    engine->Frame(1.0 / 60);
    return 0;
}
