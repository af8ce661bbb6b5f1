/*
 * Walks the scene from the world's roots down, gives each drawable object a sort key, then orders
 * the units by key. CanvasesInDrawOrder filters that same list, so the two orders cannot disagree.
 */
#include "engine/ui/ui_order.h"

#include <algorithm>

#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"

namespace eng {

namespace {
struct Keyed {
    int sort;
    DrawUnit unit;
};

void Collect(SceneObject* o, std::vector<Keyed>& out) {
    if (!o->activeInHierarchy()) return;
    // A disabled canvas falls through to the code below, so its children are still walked.
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled() && c->rectTransform()) {
        // The walk stops here: this unit stands for the whole tree, so a canvas or sprite nested
        // inside gets no unit of its own.
        out.push_back({c->sortingOrder(), {o, true}});
        return;
    }
    // Objects drawn in world units outside canvases: sprites, particles, lines.
    bool drawn = false;
    if (auto* s = o->GetComponent<SpriteRenderer>(); s && s->enabled()) drawn = true;
    for (auto* p : o->GetComponents<ParticleEmitter>()) drawn = drawn || p->enabled();
    for (auto* l : o->GetComponents<LineRenderer>()) drawn = drawn || l->enabled();
    if (drawn) out.push_back({0, {o, false}});
    for (SceneObject* child : o->children()) Collect(child, out);
}
} // namespace

std::vector<DrawUnit> DrawUnits(World& world) {
    std::vector<Keyed> keyed;
    for (SceneObject* r : world.roots()) Collect(r, keyed);
    // Must be stable, so that equal keys keep hierarchy order: a sprite (0), then canvases at -1
    // and 0, come out as -1, sprite, 0.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.sort < b.sort; });
    std::vector<DrawUnit> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.unit);
    return out;
}

std::vector<SceneObject*> CanvasesInDrawOrder(World& world) {
    std::vector<SceneObject*> out;
    for (auto& u : DrawUnits(world))
        if (u.canvas) out.push_back(u.object);
    return out;
}

} // namespace eng
