/*
 * Turns a JSON resource into a DeployConfig and holds the one in use for the whole process. Load
 * starts from the struct's defaults and overwrites them field by field, so a bad value costs only
 * itself and an unreadable file yields plain defaults. Loading installs nothing: the result takes
 * effect once it is passed to SetDeploy, and before the first such call Deploy returns the
 * defaults.
 */
#include "engine/platform/deploy_config.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {

namespace {
// Built on first use, so it is ready even for callers that run during static initialisation.
DeployConfig& Current() {
    static DeployConfig c;
    return c;
}

// Copies values out of the JSON only when they have the right type; otherwise the target is left
// untouched, which is how defaults survive.
class Reader {
public:
    Reader(const Json& root, const std::string& file) : root_(root), file_(file) {}
    // Null means absent or not an object. The field readers accept that null and return quietly,
    // so a missing section needs no check in Load and logs nothing.
    const Json* Section(const char* name) {
        if (!root_.contains(name)) return nullptr;
        const Json& s = root_.at(name);
        if (!s.is_object()) {
            Bad(name, "expected an object");
            return nullptr;
        }
        return &s;
    }
    void String(const Json* s, const char* section, const char* key, std::string& out) {
        if (!s || !s->contains(key)) return;
        const Json& v = s->at(key);
        if (v.is_string()) out = v.get<std::string>();
        else Bad(std::string(section) + "." + key, "expected a string");
    }
    void Seconds(const Json* s, const char* section, const char* key, float& out) {
        if (!s || !s->contains(key)) return;
        const Json& v = s->at(key);
        // Both ends are allowed: 0 and 600 are taken, while -1 or 601 is logged and the default
        // stays.
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 600) out = v.get<float>();
        else Bad(std::string(section) + "." + key, "expected seconds (0..600)");
    }
    void Map(const Json* s, const char* section, const char* key, std::map<std::string, std::string>& out) {
        if (!s || !s->contains(key)) return;
        const Json& v = s->at(key);
        if (!v.is_object()) return Bad(std::string(section) + "." + key, "expected an object of strings");
        for (auto& [k, x] : v.items()) {
            // Entries are judged one by one; a bad one is skipped and its neighbours are still
            // added.
            if (x.is_string()) out[k] = x.get<std::string>();
            else Bad(std::string(section) + "." + key + "." + k, "expected a string");
        }
    }
    void Bad(const std::string& field, const std::string& what) {
        Log::Error(file_ + ": " + field + ": " + what + "; the default is used");
    }

private:
    // Held by reference, so the parsed document must outlive the Reader.
    const Json& root_;
    std::string file_;
};
} // namespace

std::string DeployConfig::Placement(const std::string& role) const {
    auto it = placements.find(role);
    return it == placements.end() ? std::string() : it->second;
}

std::string DeployConfig::Address(const std::string& role) const {
    auto it = addresses.find(role);
    return it == addresses.end() ? std::string() : it->second;
}

DeployConfig DeployConfig::Load(const std::string& path) {
    DeployConfig c;
    Json j;
    std::string error;
    if (!Resources::ReadJson(path, j, &error)) {
        Log::Error("Deployment configuration: " + error + "; services run without keys or addresses");
        return c;
    }
    if (!j.is_object()) {
        Log::Error("Deployment configuration '" + path + "': expected an object");
        return c;
    }
    Reader r(j, path);
    const Json* analytics = r.Section("analytics");
    r.String(analytics, "analytics", "appKey", c.analyticsKey);
    r.String(analytics, "analytics", "channel", c.channel);
    const Json* ads = r.Section("ads");
    r.String(ads, "ads", "appKey", c.adAppKey);
    r.Map(ads, "ads", "placements", c.placements);
    const Json* host = r.Section("host");
    r.String(host, "host", "adsReceiver", c.adsReceiver);
    r.String(host, "host", "shopReceiver", c.shopReceiver);
    r.Seconds(host, "host", "adLoadSeconds", c.adLoadSeconds);
    r.Seconds(host, "host", "rewardVideoSeconds", c.rewardVideoSeconds);
    r.Seconds(host, "host", "interstitialCloseAfter", c.interstitialCloseAfter);
    r.Seconds(host, "host", "interstitialSeconds", c.interstitialSeconds);
    if (j.contains("addresses")) {
        // Map looks up its key inside a section, but the addresses sit at the top level; a wrapper
        // with that single member gives them the expected shape.
        Json wrap = {{"addresses", j.at("addresses")}};
        Reader(wrap, path).Map(&wrap, "", "addresses", c.addresses);
    }
    return c;
}

const DeployConfig& Deploy() { return Current(); }
// Replaces the contents in place, so references obtained from Deploy() remain valid and see the
// new values.
void SetDeploy(DeployConfig config) { Current() = std::move(config); }

} // namespace eng
