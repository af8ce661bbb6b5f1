#pragma once
// Builds clips from sound descriptions (content/sounds/*.json, format in docs/CONTENT.md):
// an effect is one or more synthesised voices (wave, pitch sweep, envelope, noise, volume),
// rendered whole the first time it is heard; music is note patterns played by instruments,
// a seamless loop rendered block by block as it plays. Both render in single precision.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"

namespace eng::SoundSynth {

// Null on bad data, with a message naming the field in error.
std::shared_ptr<AudioClip> Build(const std::string& name, const nlohmann::json& description,
                                 std::string& error);

// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3"; false when it is not one.
bool NoteFrequency(const std::string& note, double& hz);

} // namespace eng::SoundSynth
