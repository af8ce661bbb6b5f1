#pragma once
// Deployment values read at start-up from content/config/deploy.json: analytics and ad
// network keys, the store channel, ad placement identifiers, the store and social addresses
// that may be opened, and the host settings (which scene objects receive the host's
// messages, simulated load and video times). Nothing of this is written in code.
#include <map>
#include <string>

namespace eng {

struct DeployConfig {
    std::string analyticsKey;
    std::string channel;
    std::string adAppKey;
    std::map<std::string, std::string> placements; // role -> placement identifier
    std::map<std::string, std::string> addresses;  // role -> https address

    std::string adsReceiver;  // scene object that takes AdCached / RewardVideoCallback
    std::string shopReceiver; // scene object that takes Products / Transaction / HideLoading
    float adLoadSeconds = 1.5f;
    float rewardVideoSeconds = 5;
    float interstitialCloseAfter = 2;
    float interstitialSeconds = 15;

    std::string Placement(const std::string& role) const;
    std::string Address(const std::string& role) const;

    // Reads a resource ("config/deploy"); missing or bad values are logged and keep the
    // defaults above (empty keys and lists).
    static DeployConfig Load(const std::string& path = "config/deploy");
};

// The values in use (set by the platform module at start-up).
const DeployConfig& Deploy();
void SetDeploy(DeployConfig config);

} // namespace eng
