/*
 * Runs two decorative lines: one chains clips by an end event, the other is placed from elapsed
 * time.
 */
#include "screens/gift/get_coin_lines.h"

#include <algorithm>

#include "engine/anim/animation_player.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

void GetCoinWhiteLine::Awake() { _anim = sceneObject()->GetComponent<eng::AnimationPlayer>(); }

void GetCoinWhiteLine::OnStartAnimationFinished() {
    if (eng::AnimationPlayer* anim = _anim.get()) anim->Play(kSecondClip);
}

void GetCoinYellowLine::Awake() {
    if (eng::Transform* t = transform(); t && t->isRectTransform()) _rt = static_cast<eng::RectTransform*>(t);
}

void GetCoinYellowLine::Update() {
    _t += eng::Time::deltaTime();
    // Half a second in, the offset is (175, -175).
    float k = std::clamp(_t, 0.0f, 1.0f);
    eng::Vec2 p{350.0f * k, -350.0f * k};
    // The wrap replaces the end point in the same frame, and time beyond the second is dropped.
    if (_t >= 1) {
        _t = 0;
        p = {0, 0};
    }
    if (eng::RectTransform* rt = _rt.get()) rt->SetAnchoredPosition(p);
}

ENG_COMPONENT(GetCoinWhiteLine);
ENG_COMPONENT(GetCoinYellowLine);
