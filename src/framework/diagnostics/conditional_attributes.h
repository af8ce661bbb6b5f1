#pragma once
// Annotations for a scene editor: enable (or hide) a field according to another field. They
// carry data only; nothing in the game reads them.
#include <string>

namespace Zeph::Diagnostics {

struct ConditionalAttribute {
    ConditionalAttribute(std::string conditionalSourceField, bool isAccrodingSourceField = true, bool inversion = false)
        : ConditionalSourceField(std::move(conditionalSourceField)),
          IsAccrodingSourceField(isAccrodingSourceField),
          Inversion(inversion) {}

    const std::string ConditionalSourceField; // name of the controlling field
    const bool IsAccrodingSourceField;
    const bool Inversion;
};

struct ConditionalEnabledAttribute : ConditionalAttribute {
    using ConditionalAttribute::ConditionalAttribute;
};

struct ConditionalHideAttribute : ConditionalAttribute {
    using ConditionalAttribute::ConditionalAttribute;
};

} // namespace Zeph::Diagnostics

namespace Zeph {
using Diagnostics::ConditionalEnabledAttribute;
using Diagnostics::ConditionalHideAttribute;
} // namespace Zeph
