#pragma once
// A sprite drawn at its object's place in the world: native size in pixels over
// pixelsPerUnit world units, centred on the object, tinted by colour.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/picture_changes.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Component {
public:
    PictureField<Color> color = Color::White();
    PictureField<bool> flipX = false, flipY = false;

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(const std::string& path) {
        sprite_.Set(path);
        PictureChanges::Note();
    }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite_.Set("", std::move(s));
        PictureChanges::Note();
    }

    template <class R> static void Reflect(R& r) {
        r.Field("sprite", &SpriteRenderer::sprite_);
        r.Field("color", &SpriteRenderer::color);
        r.Field("flipX", &SpriteRenderer::flipX);
        r.Field("flipY", &SpriteRenderer::flipY);
    }

private:
    Asset<Sprite> sprite_;
};

} // namespace eng
