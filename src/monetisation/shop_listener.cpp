/*
 * Turns the host's text messages into state and game messages. Products builds the price table
 * that GetPrice reads, and Transaction hands a product identifier to PurchaseMgr, which decides
 * whether coins are due. Nothing is paid here directly.
 */
#include "monetisation/shop_listener.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "flow/player_data/value_define.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "monetisation/purchase_mgr.h"

ENG_COMPONENT(ShopListener);

void ShopListener::Products(const std::string& str) {
    // An empty message keeps the previous table and announces nothing.
    if (str.empty()) return;
    PriceTable table;
    std::vector<std::string> pieces;
    // The host ends the list with a separator.
    std::string body = str.substr(0, str.size() - 1);
    size_t start = 0;
    while (true) {
        size_t comma = body.find(',', start);
        pieces.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Pieces are taken in pairs. "a,1,b,2," loses its final comma, splits into four pieces and
    // gives two entries; with the comma kept, an empty fifth piece would be reported as lacking a
    // price.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.first == pieces[i]; });
        if (it != table.end()) it->second = pieces[i + 1];
        else table.emplace_back(pieces[i], pieces[i + 1]);
    }
    if (pieces.size() % 2 != 0)
        eng::Log::Warning("ShopListener.Products: '" + pieces.back() + "' has no price; ignored");
    // The new list replaces the old one whole, and does so before the message, so receivers read
    // the new prices.
    _productsDict = std::move(table);
    GotProducts = true;
    Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::GotProducts, std::any(this));
}

void ShopListener::Transaction(const std::string& str) {
    if (ValueDefine::GetPurchaseInf(str) < 0) {
        eng::Log::Warning("ShopListener.Transaction: unknown product '" + str + "'; nothing granted");
    } else {
        // Looked up, not created: a manager made now would have no purchase waiting anyway.
        eng::World* world = eng::World::Current();
        PurchaseMgr* purchases = PurchaseMgr::InstanceIfCreated();
        if (!purchases && world && !PurchaseMgr::IsShutDown()) purchases = world->FindFirstActive<PurchaseMgr>();
        if (!purchases || !purchases->GrantHostTransaction(str, std::any(this)))
            eng::Log::Warning("ShopListener.Transaction: no purchase of '" + str +
                              "' is waiting for coins; nothing granted");
    }
    // Reached on every path, so the loading indicator is told to hide even when nothing was
    // granted.
    HideLoading();
}

void ShopListener::HideLoading() {
    Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::IAP_HideLoading, std::any(this));
}

std::string ShopListener::GetPrice(int index) const {
    // The index counts in itemsID, not in the host's order; the identifier found there is then
    // looked up in the table.
    if (!_productsDict || index < 0 || index >= int(itemsID.size())) return {};
    for (auto& [id, price] : *_productsDict)
        if (id == itemsID[size_t(index)]) return price;
    return {};
}
