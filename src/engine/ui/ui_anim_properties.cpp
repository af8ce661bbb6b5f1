// The UI's properties that clips animate: anchoredPosition (RectTransform), alpha
// (CanvasGroup), color (the Image's, else the object's other Graphic, so a Text answers it
// too, else a world SpriteRenderer's, so "color.a" fades a sprite), textColor (the Text's)
// and fillAmount (Image). Registered at start-up, before any
// clip is read, because clips look their properties up as they load.
#include "engine/anim/anim_property.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

namespace {

RectTransform* RectOf(const SceneObject& o) {
    Transform* t = o.transform();
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

// Where "color" lives on an object: its Image, else its first Graphic (set through
// 'graphic'), else a SpriteRenderer's colour (returned); one pass over the components, as
// a colour track reads and writes it every frame.
PictureField<Color>* ColourOf(const SceneObject& o, Graphic*& graphic) {
    graphic = nullptr;
    SpriteRenderer* sprite = nullptr;
    for (auto& comp : o.components()) {
        Component* c = comp.get();
        if (c->destroyed()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (dynamic_cast<Image*>(g)) {
                graphic = g;
                return nullptr;
            }
            if (!graphic) graphic = g;
        } else if (!sprite && !graphic) {
            sprite = dynamic_cast<SpriteRenderer*>(c);
        }
    }
    return graphic || !sprite ? nullptr : &sprite->color;
}

void Put(Color c, float* v) { v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a; }
Color Take(const float* v) { return {v[0], v[1], v[2], v[3]}; }

const bool s_registered = [] {
    AnimProperties::Register({"anchoredPosition", 2,
        [](const SceneObject& o, float* v) {
            RectTransform* rt = RectOf(o);
            if (!rt) return false;
            Vec2 p = rt->anchoredPosition();
            v[0] = p.x, v[1] = p.y;
            return true;
        },
        [](SceneObject& o, const float* v) {
            if (RectTransform* rt = RectOf(o)) rt->SetAnchoredPosition({v[0], v[1]});
        }});
    AnimProperties::Register({"alpha", 1,
        [](const SceneObject& o, float* v) {
            auto* g = o.GetComponent<CanvasGroup>();
            if (!g) return false;
            v[0] = g->alpha;
            return true;
        },
        [](SceneObject& o, const float* v) {
            if (auto* g = o.GetComponent<CanvasGroup>()) g->alpha = v[0];
        }});
    AnimProperties::Register({"color", 4,
        [](const SceneObject& o, float* v) {
            Graphic* g = nullptr;
            PictureField<Color>* c = ColourOf(o, g);
            if (!g && !c) return false;
            Put(g ? g->color() : c->get(), v);
            return true;
        },
        [](SceneObject& o, const float* v) {
            Graphic* g = nullptr;
            if (PictureField<Color>* c = ColourOf(o, g)) *c = Take(v);
            else if (g) g->SetColor(Take(v));
        }});
    AnimProperties::Register({"textColor", 4,
        [](const SceneObject& o, float* v) {
            auto* t = o.GetComponent<Text>();
            if (!t) return false;
            Put(t->color(), v);
            return true;
        },
        [](SceneObject& o, const float* v) {
            if (auto* t = o.GetComponent<Text>()) t->SetColor(Take(v));
        }});
    AnimProperties::Register({"fillAmount", 1,
        [](const SceneObject& o, float* v) {
            auto* img = o.GetComponent<Image>();
            if (!img) return false;
            v[0] = img->fillAmount();
            return true;
        },
        [](SceneObject& o, const float* v) {
            if (auto* img = o.GetComponent<Image>()) img->SetFillAmount(v[0]);
        }});
    return true;
}();

} // namespace

} // namespace eng
