/*
 * Static calls are forwarded to the single host component, which Instance() finds or creates on
 * demand, so the first call may add an object to the world.
 */
#include "framework/singleton/routine_host.h"

#include "engine/core/reflection.h"

namespace Zeph::Controllers {

void RoutineHost::StopAnim(eng::RoutineHandle& routine) {
    if (RoutineHost* host = Instance()) host->_StopAnim(routine);
    else routine = {};
}

eng::RoutineHandle RoutineHost::StartAnim(eng::Routine routine) {
    RoutineHost* host = Instance();
    return host ? host->StartRoutine(std::move(routine)) : eng::RoutineHandle{};
}

void RoutineHost::_StopAnim(eng::RoutineHandle& routine) { StopRoutine(routine); }

} // namespace Zeph::Controllers

using Zeph::Controllers::RoutineHost;
ENG_COMPONENT(RoutineHost);
