/*
 * Splits a purchase into a question to the page and a later answer, joined by a token. RunPurchase
 * keeps the finish callback under the token; Answer takes it out again and schedules it through
 * After.
 */
#include "engine/browser/web_store.h"

#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/browser/page.h"

namespace eng {

namespace {
WebStore* s_store = nullptr;
}

WebStore::~WebStore() {
    if (s_store == this) s_store = nullptr;
}

void WebStore::RunPurchase(const Product& product, Finish finish) {
    // An answer carries only a token, so it goes to the store that last ran a purchase.
    s_store = this;
    int token = nextToken_++;
    waiting_[token] = std::move(finish);
    Page::ConfirmPurchase(token, product.localizedTitle, product.localizedPriceString);
}

void WebStore::Answer(int token, const std::string& failure) {
    if (!s_store) return;
    auto it = s_store->waiting_.find(token);
    if (it == s_store->waiting_.end()) {
        Log::Warning("Page store: an answer for no purchase waiting (" + std::to_string(token) + ") was dropped");
        return;
    }
    // Erased before the callback is scheduled, so a second answer with the same token is dropped.
    Finish finish = std::move(it->second);
    s_store->waiting_.erase(it);
    // Left empty, it reports a completed purchase.
    std::optional<PurchaseFailureReason> outcome;
    if (!failure.empty()) {
        auto reason = EnumFromName<PurchaseFailureReason>(failure);
        if (!reason) Log::Warning("Page store: unknown failure '" + Log::Shown(failure) + "', taken as Unknown");
        outcome = reason.value_or(PurchaseFailureReason::Unknown);
    }
    // The page answers between frames; the game hears it at the next frame's start.
    s_store->After(0, [finish = std::move(finish), outcome] { finish(outcome); });
}

} // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void ricochet_store_answer(int token, const char* failure) {
    eng::WebStore::Answer(token, failure ? failure : "");
}
