/*
 * Folds the settings of the enabled groups on an object and its ancestors into one answer, walking
 * up from the nearest. A null object, or one under no groups, gets alpha 1 and a yes to each
 * question. Nothing is cached, so each query repeats the walk.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace eng {

namespace {
// Walks the groups that count for o, nearest first, until f returns false.
template <class F>
void ForGroups(const SceneObject* o, F&& f) {
    for (const SceneObject* p = o; p; p = p->parent()) {
        for (CanvasGroup* g : p->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            // Checked after f has run, so a group that ignores its parents still counts itself:
            // alpha 0.5 here under a parent of 0.5 gives 0.5, not 0.25.
            if (g->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject* o) {
    float a = 1;
    ForGroups(o, [&](const CanvasGroup& g) {
        a *= Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const SceneObject* o) {
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { return on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject* o) {
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { return on = on && g.blocksRaycasts; });
    return on;
}

void CanvasGroup::HoldPresses(double seconds) { pressableFrom = Time::unscaledTime() + seconds; }

bool CanvasGroup::TakesPresses(const SceneObject* o) {
    const double now = Time::unscaledTime();
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { return on = on && g.interactable && now >= g.pressableFrom; });
    return on;
}

ENG_COMPONENT(CanvasGroup);

} // namespace eng
