#include "flow/player_data/value_define.h"

#include <algorithm>
#include <limits>

#include "flow/player_data/data_system.h"

int32_t ValueDefine::GetPurchaseInf(std::string_view name) {
    int64_t pack = 0;
    if (name == PurchaseItems[0]) pack = 5000;
    else if (name == PurchaseItems[1]) pack = 25000;
    else return -1;
    // The stored stage is never below 1 in play; a damaged store must not turn a purchase
    // into a loss of coins, nor overflow the grant.
    int64_t stage = std::max<int64_t>(DataSystem::Stage(), 1);
    int64_t coins = pack * (stage / 10 + 1);
    return static_cast<int32_t>(std::min<int64_t>(coins, std::numeric_limits<int32_t>::max()));
}
