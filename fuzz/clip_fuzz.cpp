// Animation clips (content/clips).
#include "engine/anim/animation_clip.h"
#include "engine/core/resources.h"
#include "fuzz_target.h"

// Text that does not parse as JSON ends the run early. Clip errors are collected and dropped,
// since rejecting a clip is a normal outcome.
RICOCHET_FUZZ_TARGET(clip) {
    fuzz::Quiet();
    eng::Json j;
    if (!eng::Resources::ParseJson(fuzz::Text(data, size), j, "fuzz.json")) return 0;
    std::vector<std::string> errors;
    eng::AnimationClip::FromJson(j, "Fuzz", errors);
    return 0;
}
