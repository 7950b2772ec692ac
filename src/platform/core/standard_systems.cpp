#include "platform/core/standard_systems.h"

#include "platform/animation/animation_system.h"
#include "platform/services/app_config.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/navigation/navigation_system.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ui_system.h"
#include "platform/services/url_opener.h"

namespace hd {

bool setUpEngine(Engine& engine, EngineSetup setup, std::string& error, std::shared_ptr<JsonSceneProvider>* scenes) {
  AppConfig config;
  if (!loadAppConfig(setup.contentRoot / "config" / "app.json", config, error)) return false;
  std::unique_ptr<UrlOpener> opener;
  if (setup.headless)
    opener = std::make_unique<RecordingUrlOpener>();
  else
    opener = std::make_unique<SpawnUrlOpener>();
  engine.setApplication(std::make_unique<Application>(std::move(config), std::move(opener), engine.log()));
  if (!setup.dataDir.empty()) engine.setPreferences(Preferences::open(setup.dataDir / Preferences::kFileName, engine.log()));

  registerPlatformTypes();
  engine.addSystem(std::make_unique<PhysicsSystem>(engine));
  engine.addSystem(std::make_unique<NavigationSystem>(engine));  // first of the step-8 systems
  engine.addSystem(std::make_unique<VirtualInput>(engine));
  engine.addSystem(std::make_unique<UiSystem>());
  auto animation = std::make_unique<AnimationSystem>();
  animation->library().loadDirectory((setup.contentRoot / "animators").string(), engine.log());
  engine.addSystem(std::move(animation));
  auto audio = std::make_unique<AudioSystem>(std::move(setup.audioDevice));
  audio->library().loadFile((setup.contentRoot / "audio" / "clips.json").string(), engine.log());
  engine.addSystem(std::move(audio));

  auto provider = std::make_shared<JsonSceneProvider>(setup.contentRoot);
  engine.scenes().addProvider(provider);
  engine.scenes().setLoadMode(setup.headless ? LoadMode::Stepped : LoadMode::Threaded);
  if (scenes) *scenes = provider;
  return true;
}

}  // namespace hd
