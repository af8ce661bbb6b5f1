/*
 * Moves a coin figure to its target over several frames, writing it to every text and sounding the
 * ticks. Run gets its timing from For and its start from ReadFigure or zero.
 */
#include "screens/gift/coin_count_up.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/ui/text.h"
#include "flow/player_data/res_manager.h"
#include "framework/update/game_time_manager.h"
#include "screens/gift/get_coin_page.h"

CoinCountUp CoinCountUp::For(int32_t start, int32_t target) {
    CoinCountUp c;
    // Taken in 64 bits so the subtraction cannot overflow. A falling balance gives a negative
    // duration, so Run skips its loop.
    int64_t diff = int64_t(target) - int64_t(start);
    c.duration = std::min(float(double(diff) / 100.0), 0.5f);
    // Per three coins of the target, not of the difference: a small top-up on a large
    // balance still ticks fast.
    int32_t ticks = std::max<int32_t>(1, target / 3);
    // From 0 to 30 takes 0.3 seconds with 10 ticks, one every 0.03 seconds.
    c.tick = c.duration / float(ticks);
    return c;
}

int32_t CoinCountUp::ReadFigure(const eng::Text* text) {
    if (!text) return 0;
    const std::string& s = text->text();
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() ? value : 0;
}

namespace {

void WriteCoinFigure(const std::vector<eng::Handle<eng::Text>>& texts, int32_t value) {
    std::string s = std::to_string(value);
    for (auto& t : texts)
        if (t) t->SetText(s);
}

} // namespace

eng::Routine CoinCountUp::Run(std::vector<eng::Handle<eng::Text>> texts, int32_t target, bool fromShownFigure) {
    int32_t start = 0;
    if (fromShownFigure) {
        while (GetCoinPage::InShow) co_await eng::Wait::NextFrame();
        // Read only after the wait, since the text may change while the page is up.
        start = texts.empty() ? 0 : ReadFigure(texts[0].get());
    }
    const CoinCountUp c = For(start, target);
    float t = 0;
    float sinceTick = 0;
    while (t < c.duration) {
        float dt = TimeManager::UnscaleDeltaTime();
        t += dt;
        sinceTick += dt;
        float k = std::clamp(t / c.duration, 0.0f, 1.0f);
        // In double: a float cannot hold a nine-digit balance, and its rounding could step
        // past the target.
        double value = double(start) + double(int64_t(target) - start) * double(k);
        if (sinceTick >= c.tick) {
            if (ResManager* res = ResManager::Instance()) res->PlaySFXCoinGet(0.1f);
            sinceTick = 0;
        }
        WriteCoinFigure(texts, int32_t(std::clamp<double>(value, std::min(start, target), std::max(start, target))));
        co_await eng::Wait::NextFrame();
    }
    // Ends on the exact target, and is the only write when the duration is not positive.
    WriteCoinFigure(texts, target);
}
