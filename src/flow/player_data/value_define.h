#pragma once
// Fixed tuning values shared by screens, the arena and the shop.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ValueDefine {
    // Heights, in UI reference units, kept clear at the top and bottom of a notched screen.
    // Floating point: the arena divides them by 100 to get world units.
    static constexpr float iPhoneXOffsetTop = 75.0f;
    static constexpr float iPhoneXOffsetBottom = 50.0f;

    // The store's two coin packs.
    static constexpr std::array<std::string_view, 2> PurchaseItems = {"rd_coin", "rd_coin_2"};

    // Coins granted by a purchase of the product, growing every ten stored stages; -1 for a
    // product that is not one of PurchaseItems.
    static int32_t GetPurchaseInf(std::string_view name);
};
