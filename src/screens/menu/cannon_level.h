#pragma once
// The overall cannon level from every upgrade bought: level n takes 1 + 2 + ... + (n - 1)
// upgrades, and the bar shows the way to the next level.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/message/message.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class CannonLevel : public eng::Component {
public:
    struct Figure {
        int32_t level = 1;
        float progress = 0; // 0..1 towards the next level
    };
    // From the number of upgrades bought (the seven levels' sum minus 7).
    static Figure For(int32_t upgrades);

    void Refresh();
    void OnCannonUpgrade(Zeph::Message& message);

    void OnEnable() override;
    void OnDisable() override;

    template <class R> static void Reflect(R& r) {
        r.Field("text_Level", &CannonLevel::text_Level);
        r.Field("mainMenu_text_level", &CannonLevel::mainMenu_text_level);
        r.Field("image_TopEx", &CannonLevel::image_TopEx);
    }

    eng::Handle<eng::Text> text_Level;
    eng::Handle<eng::Text> mainMenu_text_level;
    eng::Handle<eng::Image> image_TopEx;

private:
    bool _listening = false;
};
