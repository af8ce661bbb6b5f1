#pragma once
// The gift counter: every completed play counts towards a gift of coins; once the count
// reaches Config::TakeGiftCount the gift can be taken, the coins are added and the count
// starts again with a newly rolled gift. Also rolls the coins a reward video brings at a
// stage completion or a settlement. The count and the pending gift are stored; whether the
// gift may be taken is worked out from them at start-up.
#include <cstdint>
#include <functional>

#include "framework/singleton/singleton.h"
#include "framework/wiring/port.h"

class GiftSystem : public Zeph::Singleton<GiftSystem> {
public:
    // Creates the counter at the main scene's start-up (GameSystem::Init has run, so stages
    // read the stored best) and connects it to the run's play counting.
    static void Init();

    int32_t PlayCount() const { return _playCount; }
    // Stores it; reaching the threshold makes the gift takeable; sends "PlayCountChanged".
    void SetPlayCount(int32_t value);
    // One more play (a stage won or a run settled), stored.
    void AddPlayCount();
    int32_t Gift() const { return _gift; }
    void SetGift(int32_t value);
    bool TakeStatus() const { return _takeStatus; }

    // A new gift from Config::GiftRange at the current stage; every fifth since launch is a
    // large one.
    void RandomGift();
    // Collects the gift when it may be taken; otherwise nothing.
    void Take();
    // Coins of a reward video at the current stage.
    int32_t GetReward() const;

    // Shows the coins collected (GetCoinPage.ShowPage), connected by the game's assembly.
    inline static Zeph::Port<void(int32_t coins)> ShowCoinPage{"GiftSystem.ShowCoinPage"};

    // Tests: as at a fresh launch, from the stored values.
    static void ResetForTesting();

protected:
    void OnInit() override;

private:
    friend class Zeph::Singleton<GiftSystem>;
    GiftSystem() = default;

    // A whole number of coins between the range's ends (both included), plus the stage bonus.
    static int32_t Roll(int32_t multiplier);

    int32_t littleGiftCount = 0;
    int32_t _playCount = 0;
    int32_t _gift = 0;
    bool _takeStatus = false;
};
