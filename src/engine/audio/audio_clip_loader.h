#pragma once
// Clips as resources: Asset<AudioClip>("sounds/shoot") synthesises content/sounds/shoot.json
// once and caches it. A bad description logs an error naming the file and the field.
namespace eng {
void RegisterAudioClipLoader();
}
