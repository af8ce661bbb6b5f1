#pragma once
// The store in a browser page: the desktop store's catalogue, messages and kept purchases,
// with the confirmation asked of the player by the page's script instead of an overlay.
#include <map>

#include "engine/platform/desktop_store.h"

namespace eng {

class WebStore : public DesktopStore {
public:
    using DesktopStore::DesktopStore;
    ~WebStore() override;

    // The page's answer to a confirmation: empty for a completed purchase, else a
    // PurchaseFailureReason's name (an unknown name counts as Unknown).
    static void Answer(int token, const std::string& failure);

protected:
    void RunPurchase(const Product& product, Finish finish) override;

private:
    std::map<int, Finish> waiting_;
    int nextToken_ = 1;
};

} // namespace eng
