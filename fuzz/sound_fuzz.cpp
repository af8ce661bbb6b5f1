// Sound descriptions (content/sounds), synthesised.
#include "engine/audio/sound_synth.h"
#include "engine/core/resources.h"
#include "fuzz_target.h"

// Text that does not parse as JSON ends the run; parsed values go to the synthesiser, whose error
// is ignored.
RICOCHET_FUZZ_TARGET(sound) {
    fuzz::Quiet();
    eng::Json j;
    if (!eng::Resources::ParseJson(fuzz::Text(data, size), j, "fuzz.json")) return 0;
    std::string error;
    eng::SoundSynth::Build("Fuzz", j, error);
    return 0;
}
