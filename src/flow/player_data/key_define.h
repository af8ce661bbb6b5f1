#pragma once
// Identifiers the game hands to platform services.

struct KeyDefine {
    // The leaderboard the menu asks the platform to show.
    static constexpr const char* Leaderboard_BestScore = "best_score";
};
