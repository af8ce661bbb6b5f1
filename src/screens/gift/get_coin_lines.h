#pragma once
// The coin page's decorative line sweeps.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
class RectTransform;
} // namespace eng

// A white flash whose first clip hands over to its looping second one.
class GetCoinWhiteLine : public eng::Component {
public:
    static constexpr const char* kSecondClip = "get_coin_white_line_2";

    void OnStartAnimationFinished();
    void Awake() override;
    template <class R> static void Reflect(R& r) {
        r.Method("OnStartAnimationFinished", &GetCoinWhiteLine::OnStartAnimationFinished);
    }

private:
    eng::Handle<eng::AnimationPlayer> _anim;
};

// A yellow streak sweeping diagonally down and right over a second, then jumping back.
class GetCoinYellowLine : public eng::Component {
public:
    void Awake() override;
    void Update() override;
    float Elapsed() const { return _t; }

    template <class R> static void Reflect(R&) {}

private:
    eng::Handle<eng::RectTransform> _rt;
    float _t = 0;
};
