#pragma once
// Group alpha and pointer flags for a UI subtree. Alpha multiplies down the hierarchy;
// interactable and blocksRaycasts are inherited: a child group may turn them off but not
// back on. A group that ignores parent groups starts afresh.
//
// A group can also hold presses for a moment after its controls come in (HoldPresses): a
// finger tapping fast at what was there before must not press a control it never saw. The
// pointer routing gives a press that begins on a held or non-interactable control to nobody,
// its release and click included.
#include "engine/core/component.h"
#include "engine/core/picture_changes.h"

namespace eng {

class SceneObject;

class CanvasGroup : public Component {
public:
    PictureField<float> alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    PictureField<bool> ignoreParentGroups = false;
    // Unscaled time (engine clock) from which the controls under this group take presses.
    double pressableFrom = 0;

    // The controls under this group take no press for this many unscaled seconds from now.
    void HoldPresses(double seconds);

    // What the groups on an object and its ancestors make of it.
    static float EffectiveAlpha(const SceneObject* o);
    static bool IsInteractable(const SceneObject* o);
    static bool BlocksRaycasts(const SceneObject* o);
    // Interactable, and no group above it holds presses at this moment.
    static bool TakesPresses(const SceneObject* o);

    template <class R> static void Reflect(R& r) {
        r.Field("alpha", &CanvasGroup::alpha);
        r.Field("interactable", &CanvasGroup::interactable);
        r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        r.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

} // namespace eng
