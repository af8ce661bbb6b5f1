// The shared JSON reader every data file goes through, and the quoting of values in errors.
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "fuzz_target.h"

RICOCHET_FUZZ_TARGET(json) {
    fuzz::Quiet();
    eng::Json j;
    std::string error;
    if (!eng::Resources::ParseJson(fuzz::Text(data, size), j, "fuzz.json", &error)) return 0;
    eng::JsonBrief(j);
    j.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    return 0;
}
