#pragma once
// Enumeration utilities over the member tables declared with ENG_REFLECT_ENUM, the same
// tables that scene data and RandomHelper::RandomEnum read.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_traits.h"
#include "engine/core/log.h"

namespace Zeph::Helpers {

class EnumHelper {
public:
    template <eng::ReflectedEnum T>
    static int GetEnumLength() {
        return int(eng::EnumMembers<T>().size());
    }

    // The member with exactly this name. A name that is not a member is logged and gives the
    // first declared member (T{} for a table without members).
    template <eng::ReflectedEnum T>
    static T ConvertToEnumByString(std::string_view s) {
        if (auto v = eng::EnumFromName<T>(s)) return *v;
        const auto& members = eng::EnumMembers<T>();
        eng::Log::Error("EnumHelper: '" + std::string(s) + "' is not a member of the enumeration");
        return members.empty() ? T{} : static_cast<T>(members.front().value);
    }

    // Member names in declaration order.
    template <eng::ReflectedEnum T>
    static std::vector<std::string> GetEnumValues() {
        std::vector<std::string> names;
        for (const eng::EnumMember& m : eng::EnumMembers<T>()) names.emplace_back(m.name);
        return names;
    }
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::EnumHelper;
} // namespace Zeph
