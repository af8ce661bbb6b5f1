/*
 * Dresses the preview of one cannon kind from the levels CannonManager holds for it. Refresh picks
 * the barrel and muzzle sprites for the current level, then removes the old shield rings and
 * builds new ones, so repeated calls do not pile rings up. Show and Hide only switch the object's
 * active flag.
 */
#include "screens/powerup/cannon_ui.h"

#include <memory>
#include <vector>

#include "arena/cannon_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

void CannonUI::Show() { sceneObject()->SetActive(true); }

void CannonUI::Hide() { sceneObject()->SetActive(false); }

void CannonUI::Refresh() {
    CannonManager* cm = CannonManager::Instance();
    if (!cm) return;
    CannonInf inf = CannonManager::GetCannonInf(_type);
    auto dress = [&](eng::Image* img, CannonBodyType body) {
        if (!img) return;
        std::string sprite = cm->GetCannonBodyTexture(_type, body, inf.Level);
        // No sprite name for this level: the image keeps the picture and size it already has.
        if (sprite.empty()) return;
        img->SetSprite(sprite);
        img->SetNativeSize();
    };
    dress(_barrel.get(), CannonBodyType::Barrel);
    dress(_muzzle.get(), CannonBodyType::Muzzle);

    eng::Transform* shieldTF = _shieldTF.get();
    if (!shieldTF) return;
    eng::SceneObject* parent = shieldTF->sceneObject();
    // Held in a separate vector because unparenting a child inside the loop changes the parent's
    // children. Every child goes, so nothing permanent can live under the shield object.
    std::vector<eng::SceneObject*> old = parent->children();
    for (eng::SceneObject* child : old) {
        // Out of the hierarchy now: the destroy itself only happens at the end of the frame.
        child->SetActive(false);
        child->SetParent(nullptr, false);
        world()->Destroy(child);
    }
    // The sprite follows the ring's own number, not the cannon level: ShieldLevel 3 stacks sprites
    // 1, 2 and 3 at one origin, and 0 leaves no rings.
    for (int32_t level = 1; level <= inf.ShieldLevel; ++level) {
        auto* ring = world()->CreateObject("Shield", parent, std::make_unique<eng::RectTransform>());
        ring->transform()->SetLocalPosition({0, 0, 0});
        ring->transform()->SetLocalScale({1, 1, 1});
        auto* img = ring->AddComponent<eng::Image>();
        img->SetRaycastTarget(false);
        std::string sprite = cm->GetCannonBodyTexture(_type, CannonBodyType::Shield, level);
        if (!sprite.empty()) {
            img->SetSprite(sprite);
            img->SetNativeSize();
        }
    }
}

ENG_COMPONENT(CannonUI);
