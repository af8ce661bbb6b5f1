#pragma once
// The game's gateway to device and platform services other than ads and purchases. Only
// haptic feedback does anything here; the other hooks are empty so callers need not know
// the platform.
#include <string>

#include "framework/singleton/scene_singleton.h"

class ExternalManager : public Zeph::SceneSingleton<ExternalManager> {
public:
    template <class R> static void Reflect(R&) {}

    // Off until the component's first frame, which takes the stored switch.
    static bool HapticSwitch() { return _hapticSwitch; }
    // Stores the switch for this session and in the player data.
    static void SetHapticSwitch(bool value);
    // One short pulse through the host, when the switch is on.
    static void HapticFeedback();

    static void LoginGC() {}
    static void GetProducts() {}
    static void ShowLeaderboard(const std::string& arg) {}
    static void Leaderboard(long score, const std::string& leaderboardID) {}
    static void BuyProduct(const std::string& arg) {}

    // Tests only: back to the state before any first frame.
    static void ResetForTesting() { _hapticSwitch = false; }

protected:
    void OnStart() override;

private:
    inline static bool _hapticSwitch = false;
};
