// Sets up an engine the way the game runs it: the engine's own types registered, the systems that
// advance at step 8 (colour cross-fades, animation, audio) with their libraries read from content/,
// and scenes served from content/scenes.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio_device.h"

namespace hd {

class Engine;
class JsonSceneProvider;

/// Adds the standard systems to `engine` in frame order and reads the clip and animator libraries
/// under `contentRoot` (problems there are warning lines, not failures). `audioDevice` null: silent.
/// Returns the scene provider it added.
std::shared_ptr<JsonSceneProvider> installStandardSystems(Engine& engine, const std::filesystem::path& contentRoot,
                                                          std::unique_ptr<AudioDevice> audioDevice = nullptr);

}  // namespace hd
