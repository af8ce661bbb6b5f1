#pragma once
// A sprite in a rect: simple (optionally keeping the sprite's aspect), sliced (nine-slice by
// the sprite's borders) or filled (horizontal, vertical or radial 360 by fillAmount).
#include <memory>

#include "engine/core/enum_traits.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills from the left unless the origin is Right; vertical from the bottom unless
// it is Top. Radial360: Bottom, Right, Top, Left (the
// direction from the centre where filling starts).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(const std::string& path) {
        sprite_.Set(path);
        PictureChanges::Note();
    }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        sprite_.Set("", std::move(sprite));
        PictureChanges::Note();
    }
    const std::string& spritePath() const { return sprite_.path(); }

    PictureField<ImageType> type = ImageType::Simple;
    PictureField<bool> preserveAspect = false;
    PictureField<FillMethod> fillMethod = FillMethod::Radial360;
    PictureField<FillOrigin> fillOrigin = FillOrigin::Bottom;
    PictureField<bool> fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }

    // Sizes the rect to the sprite's native size.
    void SetNativeSize();

    void Awake() override;
    template <class R> static void Reflect(R& r);

private:
    bool nativeSizeOnAwake_ = false; // data: size the rect to the sprite once loaded
    Asset<Sprite> sprite_;
    PictureField<float> fillAmount_ = 1;
};

} // namespace eng

ENG_REFLECT_ENUM(eng::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
ENG_REFLECT_ENUM(eng::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});
ENG_REFLECT_ENUM(eng::FillOrigin, {"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3});

template <class R>
void eng::Image::Reflect(R& r) {
    Graphic::Reflect(r);
    r.Field("sprite", &Image::sprite_);
    r.Field("imageType", &Image::type); // "type" names the component in data
    r.Field("preserveAspect", &Image::preserveAspect);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.template Property<float>("fillAmount", [](Image& i, float f) { i.SetFillAmount(f); });
    r.Field("nativeSize", &Image::nativeSizeOnAwake_);
}
