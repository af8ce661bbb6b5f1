#pragma once
// Receives the store messages of the host activity: its price list (Products), a completed
// purchase (Transaction) and the request to hide the shop's loading indicator (HideLoading).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/singleton/persistent_singleton.h"

class ShopListener : public Zeph::PersistentSingleton<ShopListener> {
public:
    template <class R> static void Reflect(R& r) {
        r.Field("itemsID", &ShopListener::itemsID);
        r.Method("Products", &ShopListener::Products);
        r.Method("Transaction", &ShopListener::Transaction);
        r.Method("HideLoading", &ShopListener::HideLoading);
    }

    // "id,price,id,price," -> the price list; a last identifier without a price is dropped,
    // and an identifier listed twice keeps its last price.
    void Products(const std::string& str);
    // Coins for the purchase the shop is waiting for; anything else (an unknown product,
    // no purchase waiting, the same purchase reported twice) grants nothing.
    void Transaction(const std::string& str);
    void HideLoading();
    // The host's price of itemsID[index]; empty when unknown.
    std::string GetPrice(int index) const;

    // Product identifier -> price text, in the host's order; absent until its first list.
    using PriceTable = std::vector<std::pair<std::string, std::string>>;
    const std::optional<PriceTable>& ProductsDict() const { return _productsDict; }

    bool GotProducts = false;
    std::vector<std::string> itemsID;

private:
    std::optional<PriceTable> _productsDict;
};
