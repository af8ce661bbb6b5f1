#pragma once
// Small utilities shared by the flow, the arena and the screens: the clock switch, coin
// checks, UI rectangle offsets and coloured rich text.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

#include "flow/player_data/cannon_type.h"

namespace eng {
class RectTransform;
}
enum class CannonPowerUpType : int32_t;

class GameTool {
public:
    GameTool() = delete;

    // Game and animation clocks together: 0 freezes the arena, 1 runs it.
    static void SetTimeScale(float timeScale);

    static bool IsEnoughCoin(int32_t cost);
    // Against the power-up's current cost and the kind's unlock cost (the cannon registry's).
    static bool IsEnoughCoinPowerUp(CannonType cannonType, CannonPowerUpType powerUpType);
    static bool IsEnoughCoinUnlock(CannonType type);
    // The power-up's level has reached its limit.
    static bool IsMax(CannonType type, CannonPowerUpType powerUpType);
    static bool IsNewBestScore(int32_t score);
    static bool IsNewStage(int32_t stage);

    static void MoveAnchorPosition(eng::RectTransform& target, eng::Vec2 offset);
    static void StretchAnchor(eng::RectTransform& target, eng::Vec2 minOffset, eng::Vec2 maxOffset);
    static void StretchAnchor(eng::RectTransform& target, eng::Vec2 ratio);

    // before + "<color=" + color + ">" + content + "</color>" + after.
    static std::string GetColorRichText(std::string_view color, std::string_view content,
                                        std::string_view beforeContent = {}, std::string_view afterContent = {});
    // The colour written as "#RRGGBBAA".
    static std::string GetColorRichText(eng::Color color, std::string_view content,
                                        std::string_view beforeContent = {}, std::string_view afterContent = {});

    // a + b, held at the ends of int32 instead of overflowing (coins and counters).
    static int32_t AddClamped(int32_t a, int32_t b);
};
