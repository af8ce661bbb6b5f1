#pragma once
// A type's full name with namespaces joined by dots ("Zeph.Controllers.RoutineHost"): the
// name a component singleton gives the object it creates and writes in its error lines.
#include <string>
#include <typeinfo>

namespace Zeph::Common::Singleton {

std::string FullTypeName(const std::type_info& type);

template <typename T>
const std::string& FullTypeName() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

} // namespace Zeph::Common::Singleton
