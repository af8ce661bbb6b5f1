#pragma once
// Every message name the game sends or listens to, and the content keys their senders write.
// Names and keys are compared exactly, case included ("Coin" and "coin" are different keys).
namespace Zeph::Common::Message {

namespace MessageName {
inline constexpr const char* GameStateChanged = "GameStateChanged"; // key State: GameState
inline constexpr const char* LevelChanged = "LevelChanged";         // key Level: int
inline constexpr const char* ScoreChanged = "ScoreChanged";         // key Score: int
inline constexpr const char* CoinChanged = "CoinChanged";           // key Coin: int, coins of the run
inline constexpr const char* MoneyChanged = "MoneyChanged";         // key Coin: int, stored balance
inline constexpr const char* PlayCountChanged = "PlayCountChanged"; // key count: int
inline constexpr const char* CannonUpgrade = "CannonUpgrade";       // no content
inline constexpr const char* GetItem_ShellCover = "GetItem_ShellCover"; // sender: int shells regained
inline constexpr const char* GotProducts = "GotProducts";           // no content
inline constexpr const char* IAP_Transaction = "IAP_Transaction";   // key coin: int coins granted
inline constexpr const char* IAP_HideLoading = "IAP_HideLoading";   // no content
} // namespace MessageName

namespace MessageKey {
inline constexpr const char* State = "State";
inline constexpr const char* Level = "Level";
inline constexpr const char* Score = "Score";
inline constexpr const char* Coin = "Coin";   // CoinChanged, MoneyChanged
inline constexpr const char* count = "count"; // PlayCountChanged
inline constexpr const char* coin = "coin";   // IAP_Transaction
} // namespace MessageKey

// Item message names; only the shell-recover one is sent and listened to.
struct ItemConstString {
    static constexpr const char* GetItem_ShellCover = MessageName::GetItem_ShellCover;
    static constexpr const char* GetItem_Boom = "GetItem_Boom";
    static constexpr const char* GetItem_GoldPlus = "GetItem_GoldPlus";
};

} // namespace Zeph::Common::Message

namespace Zeph {
namespace MessageName = Common::Message::MessageName;
namespace MessageKey = Common::Message::MessageKey;
using Common::Message::ItemConstString;
} // namespace Zeph
