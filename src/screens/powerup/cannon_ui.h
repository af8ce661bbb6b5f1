#pragma once
// The cannon preview of the power-up screen: barrel and muzzle for the cannon's level and
// one stacked shield ring per shield level.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "flow/player_data/cannon_type.h"

namespace eng {
class Image;
class Transform;
} // namespace eng

class CannonUI : public eng::Component {
public:
    CannonType cannonType() const { return _type; }
    void Show();
    void Hide();
    void Refresh();

    void Start() override { Refresh(); }

    template <class R> static void Reflect(R& r) {
        r.Field("_type", &CannonUI::_type);
        r.Field("_shieldTF", &CannonUI::_shieldTF);
        r.Field("_barrel", &CannonUI::_barrel);
        r.Field("_muzzle", &CannonUI::_muzzle);
    }

private:
    CannonType _type = CannonType::Single;
    eng::Handle<eng::Transform> _shieldTF;
    eng::Handle<eng::Image> _barrel, _muzzle;
};
