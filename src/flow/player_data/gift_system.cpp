/*
 * Counts plays towards a coin gift and pays it out, writing the count and the pending gift through
 * to DataSystem at each change. OnInit loads both and works out whether the gift is ready;
 * SetPlayCount raises that flag, and Take pays, clears it and rolls the next gift. Amounts come
 * from Roll, which reads the current stage from GameSystem.
 */
#include "flow/player_data/gift_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "flow/player_data/config.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

namespace {
constexpr int32_t kLargeEvery = 5;

int32_t Truncated(float v) {
    // Non-finite input gives 0. Clamping in double keeps the cast in range, as float cannot hold
    // 2147483647 exactly; 7.9 gives 7 and -7.9 gives -7.
    if (!std::isfinite(v)) return 0;
    return int32_t(std::clamp<double>(std::trunc(v), std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max()));
}
} // namespace

void GiftSystem::Init() {
    (void)GetInstance();
}

void GiftSystem::OnInit() {
    _playCount = DataSystem::PlayCount();
    // A new player's first gift is rolled here and counts as the first of five; a gift loaded from
    // the store does not count.
    if (DataSystem::IsNewPlayer()) RandomGift();
    else _gift = DataSystem::Gift();
    _takeStatus = _playCount >= Config::TakeGiftCount();
}

void GiftSystem::ResetForTesting() {
    GiftSystem& g = Instance();
    // Cleared before OnInit, which may already roll a gift and advance this counter.
    g.littleGiftCount = 0;
    g.OnInit();
}

void GiftSystem::SetPlayCount(int32_t value) {
    _playCount = value;
    DataSystem::SetPlayCount(value);
    // The flag is only raised here, so lowering the count does not withdraw a gift that is ready;
    // Take clears it.
    if (!_takeStatus && value >= Config::TakeGiftCount()) _takeStatus = true;
    Zeph::Message message(Zeph::MessageName::PlayCountChanged, this);
    message.Set(Zeph::MessageKey::count, value);
    Zeph::MessageCenter::Instance().SendMessage(message);
}

void GiftSystem::SetGift(int32_t value) {
    _gift = value;
    DataSystem::SetGift(value);
}

int32_t GiftSystem::Roll(int32_t multiplier) {
    eng::Vec2 range = Config::GiftRange();
    int32_t lo = Truncated(range.x), hi = Truncated(range.y);
    if (hi < lo) {
        eng::Log::Warning("GiftSystem: Config gift range (" + std::to_string(lo) + ", " + std::to_string(hi) +
                          ") runs backwards; rolled between its ends as given the other way round");
        std::swap(lo, hi);
    }
    // The upper bound is exclusive, hence hi + 1, except at the int32 maximum, where adding 1
    // would overflow.
    int64_t roll = hi == std::numeric_limits<int32_t>::max() ? eng::Random::Range(lo, hi) : eng::Random::Range(lo, hi + 1);
    // With a range of 20 to 50 at stage 3, multiplier 10 gives 40 to 70 coins and multiplier 30
    // gives 100 to 130.
    int64_t coins = roll + int64_t(multiplier) * GameSystem::Level() - 10;
    return int32_t(std::clamp<int64_t>(coins, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void GiftSystem::RandomGift() {
    int32_t multiplier = 10;
    if (++littleGiftCount >= kLargeEvery) {
        littleGiftCount = 0;
        multiplier = 30;
    }
    SetGift(Roll(multiplier));
}

// Rolls afresh on each call and leaves the pending gift alone, so a caller that shows the amount
// and then pays it must keep the result.
int32_t GiftSystem::GetReward() const { return Roll(30); }

void GiftSystem::AddPlayCount() { SetPlayCount(GameTool::AddClamped(_playCount, 1)); }

void GiftSystem::Take() {
    if (!_takeStatus) return;
    // Copied first because RandomGift replaces _gift below.
    int32_t coins = _gift;
    eng::Log::Info("Gift taken: " + std::to_string(coins) + " coins");
    ShowCoinPage(coins);
    DataSystem::SetCoin(GameTool::AddClamped(DataSystem::Coin(), coins));
    _takeStatus = false;
    RandomGift();
    // Comes last, so listeners to the count message already find the flag cleared and the new gift
    // in place.
    SetPlayCount(0);
}
