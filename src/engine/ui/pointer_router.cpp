/*
 * Finds the UI element under a screen point and carries a press from down to click. Raycast walks
 * the canvases in drawing order, ReceiverOf climbs from the hit element to a component that
 * handles it, and Handle remembers that component per pointer so the release finds it again.
 * Raycast does not lay out the canvases itself, so Locate, and Handle on a down, refresh them
 * first.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_receiver.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_mapping.h"
#include "engine/ui/ui_order.h"

namespace eng {

namespace {

bool Hits(const Graphic& g, const View& view, Vec2 screen) {
    RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    Vec2 local;
    if (!ScreenMapping::Of(*rt, view).Inverse(screen, local)) return false;
    return rt->rect().Contains(local);
}

// blocks is passed by value, so a group affects its own subtree and not its siblings. An object
// that does not block is still descended into, because a group further down that ignores parent
// groups starts from true again.
void Visit(SceneObject* o, bool blocks, const View& view, Vec2 screen, SceneObject*& hit) {
    if (!o->activeInHierarchy()) return;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled()) blocks = (g->ignoreParentGroups ? true : blocks) && g->blocksRaycasts;
    if (blocks)
        for (Graphic* g : o->GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget() && Hits(*g, view, screen)) {
                hit = o; // later in drawing order is on top
                break;
            }
    for (SceneObject* c : o->children()) Visit(c, blocks, view, screen, hit);
}

} // namespace

namespace PointerRouter {

SceneObject* Raycast(World& world, Vec2 screen) {
    View view = View::Main();
    SceneObject* hit = nullptr;
    for (SceneObject* canvas : CanvasesInDrawOrder(world)) Visit(canvas, true, view, screen, hit);
    return hit;
}

PointerReceiver* ReceiverOf(SceneObject* element, Component** component) {
    // component is written only when a receiver is found, so callers set theirs to null first.
    for (SceneObject* o = element; o; o = o->parent())
        for (auto& c : o->components())
            if (!c->destroyed() && c->isActiveAndEnabled())
                if (auto* r = dynamic_cast<PointerReceiver*>(c.get())) {
                    if (component) *component = c.get();
                    return r;
                }
    return nullptr;
}

std::optional<Vec2> Locate(World& world, const std::string& path, std::string& why) {
    Canvas::RefreshAll();
    SceneObject* o = world.FindObject(path);
    if (!o) { why = "no such object"; return std::nullopt; }
    if (!o->activeInHierarchy()) { why = "it is not active"; return std::nullopt; }
    Transform* t = o->transform();
    if (!t || !t->isRectTransform()) { why = "it is not a UI object"; return std::nullopt; }
    auto* rt = static_cast<RectTransform*>(t);
    if (!o->GetComponentInParent<Canvas>()) { why = "it is not on a canvas"; return std::nullopt; }
    if (CanvasGroup::EffectiveAlpha(o) <= 0.001f) { why = "it is not visible (group alpha 0)"; return std::nullopt; }
    Vec2 at = ScreenMapping::Of(*rt, View::Main())(rt->rect().center());
    if (at.x < 0 || at.y < 0 || at.x >= float(Screen::width()) || at.y >= float(Screen::height())) {
        why = "its centre is off the screen";
        return std::nullopt;
    }
    SceneObject* hit = Raycast(world, at);
    if (!hit) { why = "nothing there takes the pointer"; return std::nullopt; }
    if (hit == o || hit->IsDescendantOf(o)) return at;
    // Two elements can share one receiver: a label drawn over a button's image passes here when
    // both lead to that button. Testing mine keeps two objects without a receiver from matching as
    // null.
    Component *mine = nullptr, *theirs = nullptr;
    ReceiverOf(o, &mine);
    ReceiverOf(hit, &theirs);
    if (mine && mine == theirs) return at;
    why = "it is covered by '" + hit->Path() + "'";
    return std::nullopt;
}

} // namespace PointerRouter

bool PointerRouting::Handle(World& world, const PointerEvent& e) {
    using T = PointerEvent::Type;
    PointerEventData data{e.screen, e.pointer};
    if (e.type == T::Down) {
        Canvas::RefreshAll();
        SceneObject* hit = PointerRouter::Raycast(world, e.screen);
        if (!hit) return false;
        Component* c = nullptr;
        PointerReceiver* r = PointerRouter::ReceiverOf(hit, &c);
        // A press that begins on a control not yet taking presses (still coming in, or just
        // in) is taken from everything: its release later must not click what appeared.
        if (r && (!r->AcceptsPress() || !CanvasGroup::TakesPresses(c->sceneObject()))) {
            // The empty handle marks the pointer as held by the UI: its moves and release are
            // still taken, but the release finds no receiver and sends no up or click.
            pressed_[e.pointer] = eng::Handle<Component>();
            return true;
        }
        // Stored even when c is null, so a press on an element without a receiver stays with the
        // UI until its release.
        pressed_[e.pointer] = c;
        if (r) r->OnPointerDown(data);
        return true;
    }
    if (e.type == T::Up) {
        auto it = pressed_.find(e.pointer);
        if (it == pressed_.end()) return false;
        // Copied before the erase, which invalidates the iterator. The entry is gone before a
        // handler runs, so handlers may change pressed_.
        eng::Handle<Component> target = it->second;
        pressed_.erase(it);
        Component* c = target.get();
        auto* r = dynamic_cast<PointerReceiver*>(c);
        if (!r) return true;
        r->OnPointerUp(data);
        if (!target) return true; // the up destroyed it
        // Looked up again after the up, whose handler may have changed what is there. A pointer
        // that slid off gets the up but no click.
        SceneObject* hit = PointerRouter::Raycast(world, e.screen);
        Component* over = nullptr;
        if (hit) PointerRouter::ReceiverOf(hit, &over);
        if (over == target.get() && target->isActiveAndEnabled()) r->OnPointerClick(data);
        return true;
    }
    return pressed_.count(e.pointer) != 0; // moves of a press the UI holds stay with it
}

} // namespace eng
