#pragma once
// Group alpha and pointer flags for a UI subtree. Alpha multiplies down the hierarchy;
// interactable and blocksRaycasts are inherited: a child group may turn them off but not
// back on. A group that ignores parent groups starts afresh.
#include "engine/core/component.h"

namespace eng {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on an object and its ancestors make of it.
    static float EffectiveAlpha(const SceneObject* o);
    static bool IsInteractable(const SceneObject* o);
    static bool BlocksRaycasts(const SceneObject* o);

    template <class R> static void Reflect(R& r) {
        r.Field("alpha", &CanvasGroup::alpha);
        r.Field("interactable", &CanvasGroup::interactable);
        r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

} // namespace eng
