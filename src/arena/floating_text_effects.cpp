/*
 * Starts the rise and fade of the floating texts and fills in their wording and colour. The base
 * run step launches both tweens, while the derived kinds change the rise or write to their own
 * text and image. A handle that is not set is skipped, so a missing child does not stop the
 * motion.
 */
#include "arena/floating_text_effects.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

ENG_COMPONENT(EffectCrashText);
ENG_COMPONENT(EffectItem);
ENG_COMPONENT(EffectPropCoin);
ENG_COMPONENT(EffectPropShell);

void FloatingTextEffect::OnRun() {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) return;
    eng::Transform* tf = TF();
    // The target is the local position at this moment plus Rise(), so the effect must be placed
    // before it runs: from y 20 the default rise ends at 170.
    animator->PlayDisplacementAnim(tf, tf->localPosition() + eng::Vec3{0, Rise(), 0}, 1, 0, TimeType::Animation);
    // Without a group set in data, the one on the effect's own object fades.
    eng::CanvasGroup* group = _group ? _group.get() : sceneObject()->GetComponent<eng::CanvasGroup>();
    if (group) animator->PlayAlphaAnim(group, 0, 1, 0, TimeType::Animation);
}

void EffectCrashText::SetColor(eng::Color color) {
    if (eng::Text* text = _text.get()) text->SetColor(color);
}

void EffectItem::Setup(const std::string& text, eng::Color color) {
    if (eng::Text* value = _valueText.get()) {
        value->SetText(text);
        value->SetColor(color);
    }
    if (eng::Image* image = _image.get()) image->SetColor(color);
}

void EffectPropCoin::Setup(int coin) {
    if (eng::Text* value = _valueText.get()) value->SetText("+" + std::to_string(coin));
}

void EffectPropShell::Setup(int count) {
    if (eng::Text* value = _CountText.get()) value->SetText("+" + std::to_string(count));
}
