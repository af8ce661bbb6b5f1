#pragma once

namespace Zeph::Helpers {

class TimeHelper {
public:
    // The engine's frame time (scaled by the global time scale) in whole milliseconds, truncated.
    static int DeltaTime2MilliSecond();
    // The unscaled frame time in whole milliseconds, truncated.
    static int UnscaleDeltaTime2MilliSecond();
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::TimeHelper;
} // namespace Zeph
