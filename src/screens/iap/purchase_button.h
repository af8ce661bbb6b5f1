#pragma once
// The price text of one coin pack on the shop screen.
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/text.h"

struct PurchaseButton {
    eng::Handle<eng::Text> _costText;

    void SetCost(const std::string& value) {
        if (eng::Text* t = _costText.get()) t->SetText(value);
    }

    template <class R> static void Reflect(R& r) { r.Field("_costText", &PurchaseButton::_costText); }
};
