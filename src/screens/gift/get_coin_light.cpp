/*
 * Lifts a spark at constant speed until its clip's end event destroys it.
 */
#include "screens/gift/get_coin_light.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "screens/gift/get_coin_page.h"

void GetCoinLight::Awake() {
    if (eng::Transform* t = transform(); t && t->isRectTransform()) _rt = static_cast<eng::RectTransform*>(t);
}

void GetCoinLight::Update() {
    if (eng::RectTransform* rt = _rt.get()) {
        eng::Vec2 p = rt->anchoredPosition();
        // Scaled by frame time: a 0.02 s frame adds 10 units.
        rt->SetAnchoredPosition({p.x, p.y + kRiseSpeed * eng::Time::deltaTime()});
    }
}

void GetCoinLight::OnAnimationFinished() {
    eng::SceneObject* self = sceneObject();
    // The page drops its entry before the spark goes; it is not created just for this.
    if (GetCoinPage* page = GetCoinPage::InstanceIfCreated()) page->RemoveLight(self);
    eng::Destroy(self);
}

ENG_COMPONENT(GetCoinLight);
