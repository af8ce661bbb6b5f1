/*
 * Stateless helpers. The coin, score and stage checks compare an argument or a CannonPriceList
 * price with what DataSystem holds, without spending or storing anything. The rest set the two
 * clock scales, change a UI rectangle in place, build coloured text and add integers without
 * wrapping.
 */
#include "flow/player_data/game_tool.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "flow/player_data/cannon_price_list.h"
#include "flow/player_data/data_system.h"
#include "framework/helpers/color_helper.h"
#include "framework/update/game_time_manager.h"

void GameTool::SetTimeScale(float timeScale) {
    TimeManager::DeltaTimeScale = timeScale;
    TimeManager::AnimDeltaTimeScale = timeScale;
}

// Having exactly the cost is enough: 100 coins cover a cost of 100.
bool GameTool::IsEnoughCoin(int32_t cost) { return DataSystem::Coin() >= cost; }

bool GameTool::IsEnoughCoinPowerUp(CannonType cannonType, CannonPowerUpType powerUpType) {
    return DataSystem::Coin() >= CannonPriceList::PowerUpCost(cannonType, powerUpType);
}

bool GameTool::IsEnoughCoinUnlock(CannonType type) { return DataSystem::Coin() >= CannonPriceList::UnlockCost(type); }

bool GameTool::IsMax(CannonType type, CannonPowerUpType powerUpType) {
    return CannonPriceList::IsMaxLevel(type, powerUpType);
}

// Strict, so equalling the best does not count. Ask before the new score is stored, since
// afterwards the comparison is false.
bool GameTool::IsNewBestScore(int32_t score) { return DataSystem::Best() < score; }

bool GameTool::IsNewStage(int32_t stage) { return DataSystem::Stage() < stage; }

void GameTool::MoveAnchorPosition(eng::RectTransform& target, eng::Vec2 offset) {
    target.SetAnchoredPosition(target.anchoredPosition() + offset);
}

void GameTool::StretchAnchor(eng::RectTransform& target, eng::Vec2 minOffset, eng::Vec2 maxOffset) {
    eng::Vec2 min = target.offsetMin() + minOffset;
    eng::Vec2 max = target.offsetMax() + maxOffset;
    target.SetOffsetMin(min);
    target.SetOffsetMax(max);
}

// Multiplies the offsets instead of shifting them: a min of (10, 20) with ratio (2, 0.5) becomes
// (20, 10), and a zero offset stays zero.
void GameTool::StretchAnchor(eng::RectTransform& target, eng::Vec2 ratio) {
    eng::Vec2 min = target.offsetMin();
    eng::Vec2 max = target.offsetMax();
    target.SetOffsetMin({min.x * ratio.x, min.y * ratio.y});
    target.SetOffsetMax({max.x * ratio.x, max.y * ratio.y});
}

std::string GameTool::GetColorRichText(std::string_view color, std::string_view content,
                                       std::string_view beforeContent, std::string_view afterContent) {
    std::string text;
    // The 16 is the exact length of the fixed markup: 7 characters up to the equals sign, 1
    // closing bracket and 8 for the end tag.
    text.reserve(beforeContent.size() + color.size() + content.size() + afterContent.size() + 16);
    text.append(beforeContent).append("<color=").append(color).append(">");
    text.append(content).append("</color>").append(afterContent);
    return text;
}

std::string GameTool::GetColorRichText(eng::Color color, std::string_view content,
                                       std::string_view beforeContent, std::string_view afterContent) {
    return GetColorRichText(Zeph::ColorHelper::GetOctonaryByColor(color), content, beforeContent, afterContent);
}

int32_t GameTool::AddClamped(int32_t a, int32_t b) {
    // Widening a first makes the sum 64-bit, so 2147483647 + 1 is computed exactly, then held at
    // 2147483647.
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}
