#pragma once
// The one place that starts the game's named animations. Each is built from a
// SimpleAnimation primitive and started on this object, so it outlives whoever asked for it;
// the returned handle is the caller's, to stop it with StopAnim. Stopping leaves the property
// where it is and never calls back.
#include <array>
#include <vector>

#include "animation/simple_animation.h"
#include "framework/singleton/scene_singleton.h"

class SimpleAnimator : public Zeph::SceneSingleton<SimpleAnimator> {
public:
    using AnimHandle = eng::RoutineHandle;

    // How far a boss shake pushes the boss, in local position units.
    static constexpr float _bossShakeValue = 7.0f;

    // The global time scale down to 0.25 over 0.25 s, held for another 0.25 s, then the
    // callback; both steps count real time. Does not put the scale back: callers do.
    AnimHandle PlayTimeSlow(AnimCallback callback = {});
    AnimHandle PlayBossBlood(eng::Image* img, float fillAmount, bool revert, AnimCallback callback = {});
    // To originalPos + offset in 0.05 s, then back in 0.025 s; the handle stops only the first leg.
    AnimHandle PlayBossTopShake(eng::Transform* tf, eng::Vec3 originalPos);
    AnimHandle PlayBossBottomShake(eng::Transform* tf, eng::Vec3 originalPos);
    AnimHandle PlayBossLeftShake(eng::Transform* tf, eng::Vec3 originalPos);
    AnimHandle PlayBossRightShake(eng::Transform* tf, eng::Vec3 originalPos);
    AnimHandle PlayButtonZoomIn(eng::Transform* target, eng::Vec3 scale);
    AnimHandle PlayButtonZoomOut(eng::Transform* target, eng::Vec3 scale);
    // Turns by 179 degrees (not 180) so the shorter arc fixes the direction: clockwise when
    // isRight.
    AnimHandle PlayButtonRotate(eng::Transform* target, eng::Quat rot, bool isRight);
    AnimHandle PlayButtonRotate(eng::Transform* target, eng::Quat rot);
    AnimHandle PlayGiftPointShowAnim(eng::Transform* point, float delay);
    AnimHandle PlayGiftPointHideAnim(eng::Transform* point, float delay);
    // Grows a new shell and its trail to full size; the caller sets both scales to zero first.
    std::array<AnimHandle, 2> PlayShellShow(eng::Transform* shell, eng::Transform* shellParticle);

    AnimHandle PlayScaleAnim(eng::Transform* target, eng::Vec3 scale, float duration, float delay, TimeType timeType,
                             AnimCallback callback = {});
    AnimHandle PlayAlphaAnim(eng::Graphic* cR, float alpha, float duration, float delay, TimeType timeType,
                             AnimCallback callback = {});
    AnimHandle PlayAlphaAnim(eng::CanvasGroup* cG, float alpha, float duration, float delay, TimeType timeType,
                             AnimCallback callback = {});
    AnimHandle PlayRotateAnim(eng::Transform* tf, eng::Quat rotation, float duration, float delay, TimeType timeType,
                              AnimCallback callback = {});
    AnimHandle PlayColorAnim(eng::Image* img, eng::Color color, float duration, float delay, TimeType timeType,
                             AnimCallback callback = {});
    AnimHandle PlayImageColorAnim(eng::Image* img, eng::Color color, float duration, float delay, TimeType timeType,
                                  AnimCallback callback = {});
    AnimHandle PlayImageFillAmountAnim(eng::Image* img, float fillAmount, float duration, float delay,
                                       TimeType timeType, AnimCallback callback = {});
    AnimHandle PlayDisplacementAnim(eng::Transform* tf, eng::Vec3 pos, float duration, float delay, TimeType timeType,
                                    AnimCallback callback = {});
    // The delay counts real time whatever timeType says.
    AnimHandle PlayDelayAnim(float delay, TimeType timeType, AnimCallback callback = {});

    // Empty handles are skipped.
    void StopAnim(AnimHandle anim);
    void StopAnims(const std::vector<AnimHandle>& anims);

private:
    AnimHandle PlayBossShake(eng::Transform* tf, eng::Vec3 originalPos, eng::Vec3 offset);
};
