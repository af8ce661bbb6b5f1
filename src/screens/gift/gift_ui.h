#pragma once
// The gift widget of the menu and the HUD: how many plays are left before the next gift, a
// row of progress points (one per play), the gift's value and a button that takes it once the
// play count has reached the threshold. The counting and the coins belong to GiftSystem;
// this only shows them and forwards the press.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/message/message.h"

namespace eng {
class PointerHooks;
class SceneObject;
class Text;
class Transform;
} // namespace eng

class ShakeAnim;

class GiftUI : public eng::Component {
public:
    // Colour of the number of plays left in the tip line.
    static constexpr const char* kCountColor = "#004494";
    static constexpr float kPointStep = 0.1f; // seconds between one point's animation and the next

    // Tip line and value text for this play count and gift value.
    void Setup(int32_t count, int32_t value);
    void CantTake();
    void CanTake();
    // Takeable once the count reaches the threshold (the count is then held at it).
    void Check();
    // Check, then show the newly reached points and hide those above the count.
    void StartAnim();
    void ShowPoint(int index, float delay);
    void HidePoint(int index, float delay);
    void Take();
    void OnAdFinished();
    void OnPlayCountChanged(Zeph::Message& message);

    int32_t Count() const { return _count; }
    int Length() const { return _length; }
    bool PointShown(int index) const { return index >= 0 && index < int(_status.size()) && _status[size_t(index)]; }

    void Awake() override;
    void OnDestroy() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_cantTakeGO", &GiftUI::_cantTakeGO);
        r.Field("_points", &GiftUI::_points);
        r.Field("_button", &GiftUI::_button);
        r.Field("_dialogContent", &GiftUI::_dialogContent);
        r.Field("_giftValueText", &GiftUI::_giftValueText);
        r.Field("_shakeAnim", &GiftUI::_shakeAnim);
        r.Method("Take", &GiftUI::Take);
    }

private:
    eng::Handle<eng::SceneObject> _cantTakeGO;
    std::vector<eng::Handle<eng::Transform>> _points;
    eng::Handle<eng::PointerHooks> _button;
    eng::Handle<eng::Text> _dialogContent;
    eng::Handle<eng::Text> _giftValueText;
    eng::Handle<ShakeAnim> _shakeAnim;
    std::vector<bool> _status;
    int32_t _count = 0;
    int _length = 0;
    bool _listening = false;
};
