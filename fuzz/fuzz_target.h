#pragma once
// One parser under fuzzing, written once and built two ways: as its own libFuzzer program
// (RICOCHET_FUZZ=ON with clang), and into the replay program that ./test runs, which plays
// the target's seed corpus and fixed mutations of it (see docs/TESTING.md).
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);
bool Register(const char* name, Target target);

// Bad input is logged by design; a run prints nothing per input.
void Quiet();

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A folder of its own under the system temp folder for targets that read files.
const std::string& Scratch();

} // namespace fuzz

#ifdef RICOCHET_LIBFUZZER
#define RICOCHET_FUZZ_TARGET(name)                                                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define RICOCHET_FUZZ_TARGET(name)                                                                                     \
    static int FuzzOne_##name(const uint8_t* data, size_t size);                                                      \
    [[maybe_unused]] static const bool kRegistered_##name = ::fuzz::Register(#name, FuzzOne_##name);                  \
    static int FuzzOne_##name(const uint8_t* data, size_t size)
#endif
