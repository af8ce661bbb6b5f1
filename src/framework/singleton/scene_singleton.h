#pragma once
// A component that is the one T of the loaded scene, found there or created on demand, and
// that dies with its scene.
//
//     class GameManager : public Zeph::SceneSingleton<GameManager> {
//     protected:
//         void OnAwake() override { ... }
//     };
//     if (GameManager* gm = GameManager::Instance()) gm->NextLevel();
#include "framework/singleton/component_singleton.h"

namespace Zeph::Common::Singleton {

template <typename T>
class SceneSingleton : public detail::ComponentSingleton<T, false> {
protected:
    SceneSingleton() = default;
};

} // namespace Zeph::Common::Singleton

namespace Zeph {
using Common::Singleton::SceneSingleton;
} // namespace Zeph
