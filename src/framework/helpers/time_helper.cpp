/*
 * Converts the engine's frame times to whole milliseconds; a frame time of 0.0167 gives 16.
 */
#include "framework/helpers/time_helper.h"

#include "framework/helpers/engine_bridge.h"

namespace Zeph::Helpers {

int TimeHelper::DeltaTime2MilliSecond() { return int(EngineBridge::DeltaTime() * 1000.0f); }
int TimeHelper::UnscaleDeltaTime2MilliSecond() { return int(EngineBridge::UnscaledDeltaTime() * 1000.0f); }

} // namespace Zeph::Helpers
