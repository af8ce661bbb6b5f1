/*
 * Flattens a tree depth first, each listed parent before what is under it, so a subtree is one
 * unbroken range of nodes. Nodes refer to their groups, items and parent by index, which stays
 * valid while the vectors grow.
 */
#include "engine/scene_render/draw_list.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_kinds.h"
#include "engine/ui/outline.h"

namespace eng {

namespace {

constexpr uint16_t kDrawn = DrawKind::Image | DrawKind::Text | DrawKind::Sprite | DrawKind::Particles | DrawKind::Line;

void Add(SceneObject* o, int parent, DrawList& out) {
    // Leaves out the whole subtree, not just this object.
    if (!o->activeInHierarchy()) return;
    // Children are visited only after this object's components, so its groups and items stay
    // contiguous from here.
    const int firstGroup = int(out.groups.size()), firstItem = int(out.items.size());
    const Outline* outline = nullptr;
    for (const auto& comp : o->components()) {
        Component* c = comp.get();
        if (c->destroyed()) continue;
        const uint16_t kinds = DrawKindsOf(*c);
        if (kinds & DrawKind::CanvasGroup) out.groups.push_back(static_cast<CanvasGroup*>(c));
        if ((kinds & DrawKind::Outline) && !outline) outline = static_cast<const Outline*>(c);
        if (kinds & kDrawn) out.items.push_back({c, kinds});
    }
    const int groupCount = int(out.groups.size()) - firstGroup, itemCount = int(out.items.size()) - firstItem;
    // An object that neither draws nor fades anything passes its parent's alpha on as it is:
    // only what is under it is listed.
    int self = parent;
    // An outline alone does not earn a node.
    if (groupCount > 0 || itemCount > 0) {
        self = int(out.nodes.size());
        out.nodes.push_back({o, parent, 0, firstGroup, groupCount, firstItem, itemCount, outline});
    }
    for (SceneObject* child : o->children()) Add(child, self, out);
    // Known only after the children: node 2 with nodes 3 and 4 under it gets end 5.
    if (self != parent) out.nodes[size_t(self)].end = int(out.nodes.size());
}

} // namespace

void BuildDrawList(SceneObject* root, DrawList& out) {
    out.nodes.clear();
    out.groups.clear();
    out.items.clear();
    Add(root, -1, out);
}

} // namespace eng
