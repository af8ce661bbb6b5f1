#pragma once
// A persistent object that hosts timed routines for code without an object of its own, so
// they keep running whatever object asked for them.
#include "engine/core/routine.h"
#include "framework/singleton/persistent_singleton.h"

namespace Zeph::Controllers {

class RoutineHost : public Common::Singleton::PersistentSingleton<RoutineHost> {
public:
    // Stops the routine on the host (nothing once the host has shut down); empties the handle.
    static void StopAnim(eng::RoutineHandle& routine);
    // Starts the routine on the host; an empty handle once the host has shut down.
    static eng::RoutineHandle StartAnim(eng::Routine routine);
    void _StopAnim(eng::RoutineHandle& routine);
};

} // namespace Zeph::Controllers

namespace Zeph {
using Controllers::RoutineHost;
} // namespace Zeph
