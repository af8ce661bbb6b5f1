/*
 * Rolls a coin text from the number it shows now to a target, one step per frame.
 */
#include "screens/menu/coin_roll.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "flow/res_manager.h"

int32_t CoinRoll::Shown(const eng::Text* text) {
    if (!text) return 0;
    const std::string& s = text->text();
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() ? v : 0;
}

eng::Routine CoinRoll::Run(eng::Handle<eng::Text> text, int32_t target) {
    const int32_t start = Shown(text.get());
    const int64_t diff = int64_t(target) - start;
    // A gain of 20 takes 0.2 s; from 50 upwards it is 0.5 s.
    const float duration = std::min(float(diff) / 100.0f, 0.5f);
    if (diff <= 0 || duration <= 0) {
        if (eng::Text* t = text.get()) t->SetText(std::to_string(target));
        co_return;
    }
    // Spacing follows the target, not the gain: a target of 90 over 0.5 s gives 0.5 / 30, about
    // 0.017 s. The floor of 1 avoids dividing by zero for targets below 3.
    const float tick = duration / float(std::max<int32_t>(1, target / 3));
    float elapsed = 0, sinceTick = 0;
    while (elapsed < duration) {
        co_await eng::Wait::NextFrame();
        eng::Text* t = text.get();
        // The text may have been destroyed during the wait.
        if (!t) co_return;
        const float dt = eng::Time::deltaTime();
        elapsed += dt;
        sinceTick += dt;
        const float u = std::min(elapsed / duration, 1.0f);
        t->SetText(std::to_string(int32_t(float(start) + float(diff) * u)));
        if (sinceTick >= tick) {
            if (ResManager* res = ResManager::Instance()) res->PlaySFXCoinGet(0.1f);
            sinceTick = 0;
        }
    }
    if (eng::Text* t = text.get()) t->SetText(std::to_string(target));
}
