#pragma once
// Procedural sprites: vector shape descriptions (content/sprites/*.json, format in
// docs/CONTENT.md) rasterised with antialiasing into sprites. Registered as the loader of
// eng::Asset<Sprite> fields.
#include <memory>
#include <string>

#include "engine/core/reflection.h"
#include "engine/render/sprite.h"

namespace eng::SpriteShapes {

// Reads a description into a sprite whose pixels are drawn on first use; null with a
// message in error on bad data.
std::shared_ptr<Sprite> Build(const Json& description, std::string& error);
// Loads "sprites/Name" (any resource path); null (logged, naming the file) when missing or bad.
std::shared_ptr<Sprite> Load(const std::string& path);

} // namespace eng::SpriteShapes
