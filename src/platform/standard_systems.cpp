/*
 * Registers the platform types, then gives the engine its UI, animation and audio systems in that
 * order, and finally a scene provider rooted at the same content folder. The provider is shared
 * between the engine and the caller.
 */
#include "platform/standard_systems.h"

#include "platform/animation_system.h"
#include "platform/audio_system.h"
#include "platform/engine.h"
#include "platform/platform_types.h"
#include "platform/scene_loader.h"
#include "platform/ui_system.h"

namespace hd {

std::shared_ptr<JsonSceneProvider> installStandardSystems(Engine& engine, const std::filesystem::path& contentRoot,
                                                          std::unique_ptr<AudioDevice> audioDevice) {
  registerPlatformTypes();
  engine.addSystem(std::make_unique<UiSystem>());
  auto animation = std::make_unique<AnimationSystem>();
  // The library is filled before the system is moved into the engine, since animation is null
  // afterwards; audio follows the same order.
  animation->library().loadDirectory((contentRoot / "animators").string(), engine.log());
  engine.addSystem(std::move(animation));
  auto audio = std::make_unique<AudioSystem>(std::move(audioDevice));
  audio->library().loadFile((contentRoot / "audio" / "clips.json").string(), engine.log());
  engine.addSystem(std::move(audio));
  auto scenes = std::make_shared<JsonSceneProvider>(contentRoot);
  engine.scenes().addProvider(scenes);
  return scenes;
}

}  // namespace hd
