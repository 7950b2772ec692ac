// Sets up an engine the way the game runs it: the engine's own types registered, physics, the virtual
// input (sampled at step 4; headless, its null device), the systems that advance at step 8 (colour
// cross-fades, animation, audio) with their libraries read from content/, scenes served from
// content/scenes, the application settings from content/config, and the preference store in the data
// folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace hd {

class Engine;
class JsonSceneProvider;

struct EngineSetup {
  std::filesystem::path contentRoot;
  /// Where the preference store lives; empty keeps preferences in memory (tools, tests).
  std::filesystem::path dataDir;
  /// Headless: links are recorded instead of opened, and asynchronous loads run one stage per frame.
  bool headless = true;
  /// Null: the silent device.
  std::unique_ptr<AudioDevice> audioDevice;
  /// Asynchronous loads run one stage per frame with a window too (a session being recorded, so its
  /// replay loads in the same frames).
  bool steppedLoads = false;
};

/// Adds the standard systems to `engine` in frame order and hands it its services. Problems in the
/// clip and animator libraries are warning lines; a bad content/config/app.json is a failure: false
/// with `error` naming the file and key. Returns the scene provider through `scenes` when asked.
bool setUpEngine(Engine& engine, EngineSetup setup, std::string& error,
                 std::shared_ptr<JsonSceneProvider>* scenes = nullptr);

}  // namespace hd
