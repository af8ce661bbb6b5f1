#include "engine/ui/ui_order.h"

#include <algorithm>

#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_kinds.h"

namespace eng {

namespace {
struct Keyed {
    int sort;
    DrawUnit unit;
};

void Collect(SceneObject* o, std::vector<Keyed>& out) {
    if (!o->activeInHierarchy()) return;
    // The first canvas and the first sprite renderer decide, as GetComponent would find them;
    // any enabled particle emitter or line counts.
    Canvas* canvas = nullptr;
    SpriteRenderer* sprite = nullptr;
    bool drawn = false;
    for (auto& comp : o->components()) {
        Component* c = comp.get();
        if (c->destroyed()) continue;
        const uint16_t kinds = DrawKindsOf(*c);
        if ((kinds & DrawKind::Canvas) && !canvas) canvas = static_cast<Canvas*>(c);
        if ((kinds & DrawKind::Sprite) && !sprite) sprite = static_cast<SpriteRenderer*>(c);
        if ((kinds & (DrawKind::Particles | DrawKind::Line)) && c->enabled()) drawn = true;
    }
    if (canvas && canvas->enabled() && canvas->rectTransform()) {
        out.push_back({canvas->sortingOrder(), {o, true}});
        return;
    }
    // Objects drawn in world units outside canvases: sprites, particles, lines.
    if (sprite && sprite->enabled()) drawn = true;
    if (drawn) out.push_back({0, {o, false}});
    for (SceneObject* child : o->children()) Collect(child, out);
}
} // namespace

std::vector<DrawUnit> DrawUnits(World& world) {
    thread_local std::vector<Keyed> keyed; // kept: the walk runs every frame
    keyed.clear();
    for (SceneObject* r : world.roots()) Collect(r, keyed);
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
