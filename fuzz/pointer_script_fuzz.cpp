// Pointer scripts (--script).
#include "engine/frame/pointer_script.h"
#include "fuzz_target.h"

// Parses the input bytes as script text, ignoring both the result and the error message.
RICOCHET_FUZZ_TARGET(pointer_script) {
    fuzz::Quiet();
    eng::PointerScript script;
    std::string error;
    script.Parse(fuzz::Text(data, size), "fuzz.txt", error);
    return 0;
}
