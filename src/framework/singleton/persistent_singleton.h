#pragma once
// Like SceneSingleton<T>, but its object is made a persistent root when the component is
// created, so it survives the loading of another scene.
#include "framework/singleton/component_singleton.h"

namespace Zeph::Common::Singleton {

template <typename T>
class PersistentSingleton : public detail::ComponentSingleton<T, true> {
protected:
    PersistentSingleton() = default;
};

} // namespace Zeph::Common::Singleton

namespace Zeph {
using Common::Singleton::PersistentSingleton;
} // namespace Zeph
