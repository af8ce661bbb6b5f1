#pragma once
// Member tables for enumerations, shared by data loading, enum helpers and random draws.
// Declare one at namespace scope:
//   ENG_REFLECT_ENUM(GameState, {"None", 0}, {"Init", 1}, ...)
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

struct EnumMember {
    const char* name;
    int value;
};

template <class E>
struct EnumTraits {
    static constexpr bool kDefined = false;
};

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && EnumTraits<E>::kDefined;

template <ReflectedEnum E>
const std::vector<EnumMember>& EnumMembers() {
    return EnumTraits<E>::Members();
}

template <ReflectedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (auto& m : EnumMembers<E>())
        if (name == m.name) return static_cast<E>(m.value);
    return std::nullopt;
}

// The member's name, or the number as text for a value with no member.
template <ReflectedEnum E>
std::string EnumName(E value) {
    for (auto& m : EnumMembers<E>())
        if (m.value == static_cast<int>(value)) return m.name;
    return std::to_string(static_cast<int>(value));
}

} // namespace eng

#define ENG_REFLECT_ENUM(E, ...)                                              \
    template <>                                                               \
    struct eng::EnumTraits<E> {                                               \
        static constexpr bool kDefined = true;                                \
        static const std::vector<eng::EnumMember>& Members() {                \
            static const std::vector<eng::EnumMember> m = {__VA_ARGS__};      \
            return m;                                                         \
        }                                                                     \
    }
