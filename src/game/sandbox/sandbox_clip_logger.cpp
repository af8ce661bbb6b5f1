/*
 * Logs each event's text with the object's scene path, which tells objects sharing a clip apart.
 */
#include "game/sandbox/sandbox_clip_logger.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

ENG_COMPONENT(SandboxClipLogger);

void SandboxClipLogger::LogEvent(const std::string& text) {
    eng::Log::Info("Clip event on '" + sceneObject()->Path() + "': " + text);
}
