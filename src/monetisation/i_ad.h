#pragma once
// An ad back end: the host activity (through AdsManager) or an SDK driven from the game.
#include <string>

class IAd {
public:
    virtual ~IAd() = default;
    virtual void Init() = 0;
    virtual bool IsAdReady(const std::string& placeId = "") = 0;
    virtual void ShowRewardAd(const std::string& placeId = "") = 0;
    virtual void ShowIntersAd(const std::string& placeId = "") = 0;
};
