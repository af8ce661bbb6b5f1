#pragma once
// Walks the fields of a record through the same static Reflect listing that scene data uses,
// with each field's real type:
//
//     struct BossStatus {
//         int hp = 0;
//         std::string name;
//         template <class R> static void Reflect(R& r) { r.Field("hp", &BossStatus::hp).Field("name", &BossStatus::name); }
//     };
//     ForEachField(status, [](const char* name, auto& value) { ... });
//
// Properties (setters) and methods in a listing are not stored data and are skipped.
#include <type_traits>

#include "engine/core/reflection.h"

namespace Zeph::Helpers {

template <class Record, class F>
class FieldWalker {
public:
    FieldWalker(Record& record, F& fn) : record_(record), fn_(fn) {}

    template <class M, class C>
        requires std::is_base_of_v<C, std::remove_const_t<Record>>
    FieldWalker& Field(const char* name, M C::*member) {
        fn_(name, record_.*member);
        return *this;
    }
    template <class V, class S>
    FieldWalker& Property(const char*, S) { return *this; }
    template <class... A>
    FieldWalker& Method(A&&...) { return *this; }
    template <class... A>
    FieldWalker& MethodFn(A&&...) { return *this; }

private:
    Record& record_;
    F& fn_;
};

template <class T>
concept ReflectedRecord = eng::HasReflect<T> && !std::is_base_of_v<eng::Component, T>;

// Calls fn(name, field) for every field of record in listing order; field is a reference
// (const when record is).
template <class Record, class F>
void ForEachField(Record& record, F&& fn) {
    using T = std::remove_const_t<Record>;
    static_assert(eng::HasReflect<T>, "the record needs a static Reflect listing its fields");
    FieldWalker<Record, std::remove_reference_t<F>> walker(record, fn);
    T::Reflect(walker);
}

} // namespace Zeph::Helpers
