/*
 * Supplies a simulated store with its products, delays and outcomes from a JSON resource, and
 * keeps unfinished purchases in a small JSON file. The constructor reads the configuration once,
 * and the overrides then answer from those fields. A purchase runs as a timed overlay whose
 * closing callback reports the result through finish. The shop receiver is told of prices and
 * ended purchases by messages queued on the platform's host.
 */
#include "engine/platform/desktop_store.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/resources.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"

namespace eng {

DesktopStore::DesktopStore(OverlayStack& overlays, const Reachability& network, const std::string& path,
                           std::string unfinishedPath)
    : overlays_(overlays), network_(network), unfinishedPath_(std::move(unfinishedPath)) {
    Json j;
    std::string error;
    // Without a readable object the listing stays empty and the delays keep their defaults from
    // the header.
    if (!Resources::ReadJson(path, j, &error) || !j.is_object()) {
        Log::Error("Store configuration: " + (error.empty() ? path + ": expected an object" : error) +
                   "; the store offers nothing");
        return;
    }
    auto bad = [&](const std::string& field, const std::string& what) {
        Log::Error(path + ": " + field + ": " + what + "; ignored");
    };
    // Out-of-range values are refused, not clamped: an initDelay of 601 is logged and the default
    // of 0.5 s stays.
    auto seconds = [&](const char* key, float& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<double>() >= 0 && j[key].get<double>() <= 600) out = j[key].get<float>();
        else bad(key, "expected seconds (0..600)");
    };
    seconds("initDelay", initDelay_);
    seconds("purchaseDelay", purchaseDelay_);
    // An empty optional stands for success, so a missing key and "success" both leave it alone. A
    // misspelt reason is logged and also ends up as success.
    if (j.contains("initOutcome") && j["initOutcome"] != "success") {
        auto r = j["initOutcome"].is_string() ? EnumFromName<InitFailureReason>(j["initOutcome"].get<std::string>())
                                             : std::nullopt;
        if (r) initOutcome_ = r;
        else bad("initOutcome", "expected success or a failure reason");
    }
    if (j.contains("purchaseOutcome") && j["purchaseOutcome"] != "success") {
        auto r = j["purchaseOutcome"].is_string()
                     ? EnumFromName<PurchaseFailureReason>(j["purchaseOutcome"].get<std::string>())
                     : std::nullopt;
        if (r) purchaseOutcome_ = r;
        else bad("purchaseOutcome", "expected success or a failure reason");
    }
    // Checked last, so the delays and outcomes read above still apply when there is no product
    // list.
    if (!j.contains("products") || !j["products"].is_array()) {
        bad("products", "expected a list");
        return;
    }
    for (size_t i = 0; i < j["products"].size(); ++i) {
        const Json& p = j["products"][i];
        std::string where = "products[" + std::to_string(i) + "]";
        // The id is the one required field; an entry without it is skipped and the rest of the
        // list is still read.
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string()) {
            bad(where, "expected an object with an id");
            continue;
        }
        // An optional field of the wrong type is reported and left at its default.
        auto text = [&](const char* key, const std::string& fallback) {
            if (!p.contains(key)) return fallback;
            if (p[key].is_string()) return p[key].get<std::string>();
            bad(where + "." + key, "expected a string");
            return fallback;
        };
        Listing l;
        l.id = p["id"].get<std::string>();
        // The id fills in for a missing store identifier or title: an entry with only the id
        // "coins" gets "coins" for both, and an empty price.
        l.storeSpecificId = text("storeId", l.id);
        l.title = text("title", l.id);
        l.price = text("price", std::string());
        if (p.contains("available")) {
            if (p["available"].is_boolean()) l.available = p["available"].get<bool>();
            else bad(where + ".available", "expected true or false");
        }
        listing_.push_back(l);
    }
}

std::optional<InitFailureReason> DesktopStore::InitOutcome() {
    // The network is asked at each call and comes before the configured outcome, so an unreachable
    // one fails even a store set to succeed.
    if (!network_.reachable()) return InitFailureReason::PurchasingUnavailable;
    return initOutcome_;
}

void DesktopStore::RunPurchase(const Product& product, Finish finish) {
    auto s = TimedOverlay::Settings::StoreConfirmation(purchaseDelay_,
                                                       product.localizedTitle + "  " + product.localizedPriceString);
    // Copied so that the callback holds the outcome by value and needs nothing from this object
    // when the overlay closes.
    auto outcome = purchaseOutcome_;
    overlays_.Push(s, [finish, outcome](bool completed) {
        // Cancelling wins over the configured outcome; that one applies only when the overlay ran
        // to its end.
        if (!completed) finish(PurchaseFailureReason::UserCancelled);
        else finish(outcome);
    });
}


// Gives back the whole list or nothing: one malformed entry makes the file count as damaged, and
// the entries already read are dropped.
std::vector<SimulatedStore::Unfinished> DesktopStore::LoadUnfinished() {
    std::vector<Unfinished> out;
    if (unfinishedPath_.empty()) return out;
    std::string text, error;
    RegularFile::Status read = RegularFile::Read(unfinishedPath_, text, error);
    // No file is the normal state before the first save, so it is not logged and nothing is moved
    // aside.
    if (read == RegularFile::Status::Missing) return out;
    Json j;
    bool good = read == RegularFile::Status::Ok && Resources::ParseJson(text, j, unfinishedPath_, &error) &&
                j.is_object() && j.contains("unfinished") && j["unfinished"].is_array();
    if (good)
        for (const Json& u : j["unfinished"]) {
            if (!u.is_object() || !u.contains("product") || !u["product"].is_string() || !u.contains("transaction") ||
                !u["transaction"].is_string()) {
                good = false;
                break;
            }
            out.push_back({u["product"].get<std::string>(), u["transaction"].get<std::string>()});
        }
    if (!good) {
        // Kept for a person to look at rather than overwritten by the next purchase; a folder
        // or a FIFO in its place goes aside too, so the next purchase can be kept.
        std::string aside = unfinishedPath_ + ".damaged";
        std::error_code ec;
        // An older damaged copy is cleared first, since a non-empty folder of that name would
        // block the rename. Only the latest copy is kept. The rename sets ec anew, so the message
        // below reports the move and not this removal.
        std::filesystem::remove_all(aside, ec);
        std::filesystem::rename(unfinishedPath_, aside, ec);
        std::string why = error.empty() ? unfinishedPath_ + ": expected {\"unfinished\": [{\"product\", \"transaction\"}]}"
                                        : error;
        Log::Error("Store: " + why + "; " +
                   (ec ? "cannot move it aside (" + ec.message() + ")" : "moved to " + aside) +
                   ", no unfinished purchases");
        out.clear();
    }
    return out;
}

// Writes the complete list each time, not a change to it. An empty list is written too, as an
// empty "unfinished" array, which LoadUnfinished accepts as valid; without that, finished
// purchases would come back at the next start.
void DesktopStore::SaveUnfinished(const std::vector<Unfinished>& purchases) {
    if (unfinishedPath_.empty()) return;
    Json list = Json::array();
    for (auto& u : purchases) list.push_back({{"product", u.productId}, {"transaction", u.transactionId}});
    // Written aside and renamed, so a crash leaves the old list or the new one, never half.
    std::string temp = unfinishedPath_ + ".tmp";
    std::string error;
    std::FILE* f = RegularFile::OpenForWriting(temp, false, error);
    if (f) {
        std::string text = Json{{"unfinished", list}}.dump(1) + "\n";
        bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The close is checked as well because buffered bytes may reach the disk only then, and a
        // full disk can show up here after fwrite reported success.
        if (std::fclose(f) != 0 || !written) error = "cannot write '" + temp + "'";
    }
    // Has to return before the rename, or a half-written temporary file would replace the last
    // good list.
    if (!error.empty()) {
        Log::Error("Store: " + error + "; unfinished purchases are kept in memory only");
        return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, unfinishedPath_, ec);
    if (ec) Log::Error("Store: cannot replace " + unfinishedPath_ + ": " + ec.message());
}

void DesktopStore::Initialised() {
    const std::string& receiver = Deploy().shopReceiver;
    if (receiver.empty()) return;
    std::string list;
    // Builds one flat string of id and price pairs, each value followed by a comma: two products
    // give "coins,$0.99,gems,$4.99,". Products that are not available are left out, and if none
    // remain no message is sent.
    for (auto& p : products().all())
        if (p.availableToPurchase) list += p.id + "," + p.localizedPriceString + ",";
    if (!list.empty()) Platform::Host().SendFromGame(receiver, "Products", list);
}

void DesktopStore::PurchaseEnded(const std::string&, bool) {
    // Sent whether the purchase completed or not, so a loading display does not stay up after a
    // cancelled or failed one.
    if (!Deploy().shopReceiver.empty()) Platform::Host().SendFromGame(Deploy().shopReceiver, "HideLoading");
}

} // namespace eng
