/*
 * Turns a content folder into an engine ready to run. Both configuration files are read first, so
 * one that fails to load ends the setup before the engine has been handed anything. Then come the
 * application, the preferences, the type registrations, the systems in their running order and
 * last the scene provider. The animation and audio libraries get only a log to report to, and
 * their problems do not change the result.
 */
#include "platform/core/standard_systems.h"

#include "platform/animation/animation_system.h"
#include "platform/services/app_config.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/navigation/navigation_system.h"
#include "platform/packages/analytics_client.h"
#include "platform/packages/dependency_check.h"
#include "platform/packages/native_banner_sdk.h"
#include "platform/packages/push_client.h"
#include "platform/packages/services_config.h"
#include "platform/packages/simulated_ads_mediation.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ui_system.h"
#include "platform/services/url_opener.h"

namespace hd {

namespace {

// The services' stand-ins: simulated from content/config/services.json, or their null forms when the
// content has no such file. Events are stored in the data folder (in memory without one).
void addServices(Engine& engine, const std::optional<ServicesSettings>& settings, const std::filesystem::path& dataDir) {
  // Both branches add the same five roles in the same order, so the place of each in the frame
  // does not depend on the content.
  if (!settings) {
    engine.addSystem(std::make_unique<NullAdsMediation>(engine));
    engine.addSystem(std::make_unique<NullNativeBanners>(engine));
    engine.addSystem(std::make_unique<NullDependencyCheck>(engine));
    engine.addSystem(std::make_unique<NullAnalyticsClient>(engine));
    engine.addSystem(std::make_unique<NullPushClient>(engine));
    return;
  }
  engine.addSystem(std::make_unique<SimulatedAdsMediation>(engine, settings->ads));
  engine.addSystem(std::make_unique<SimulatedNativeBanners>(engine, settings->nativeBanner));
  engine.addSystem(std::make_unique<SimulatedDependencyCheck>(engine, settings->dependencyStatus));
  // An empty data folder is passed on as an empty path. Joined with the file name it would become
  // a relative path and point into the working directory.
  engine.addSystem(std::make_unique<SqliteAnalyticsClient>(
      engine, dataDir.empty() ? std::filesystem::path() : dataDir / SqliteAnalyticsClient::kFileName));
  engine.addSystem(std::make_unique<LocalPushClient>(
      engine, dataDir.empty() ? std::filesystem::path() : dataDir / LocalPushClient::kSpoolFolder));
}

}  // namespace

bool setUpEngine(Engine& engine, EngineSetup setup, std::string& error, std::shared_ptr<JsonSceneProvider>* scenes) {
  AppConfig config;
  if (!loadAppConfig(setup.contentRoot / "config" / "app.json", config, error)) return false;
  std::optional<ServicesSettings> services;
  const std::filesystem::path servicesFile = setup.contentRoot / "config" / kServicesConfigFile;
  std::error_code ec;
  // With `ec` a failed lookup does not throw but counts as no file, which leads to the null
  // services. A file that exists and does not load is an error instead.
  if (std::filesystem::exists(servicesFile, ec)) {
    services.emplace();
    if (!loadServicesSettings(servicesFile, *services, error)) return false;
  }
  std::unique_ptr<UrlOpener> opener;
  if (setup.headless)
    opener = std::make_unique<RecordingUrlOpener>();
  else
    opener = std::make_unique<SpawnUrlOpener>();
  // `config` and `opener` are moved from here, so nothing below may read them.
  engine.setApplication(std::make_unique<Application>(std::move(config), std::move(opener), engine.log()));
  if (!setup.dataDir.empty()) engine.setPreferences(Preferences::open(setup.dataDir / Preferences::kFileName, engine.log()));

  // The registry is shared by the whole process. Setting up a second engine runs this again, and a
  // type registered twice keeps its one entry.
  registerPlatformTypes();
  engine.addSystem(std::make_unique<PhysicsSystem>(engine));
  engine.addSystem(std::make_unique<NavigationSystem>(engine));  // first of the step-8 systems
  engine.addSystem(std::make_unique<VirtualInput>(engine));
  engine.addSystem(std::make_unique<UiSystem>());
  auto animation = std::make_unique<AnimationSystem>();
  // The libraries are filled before the system is moved into the engine, as the move leaves
  // `animation` null.
  animation->library().loadDirectory((setup.contentRoot / "animators").string(), engine.log());
  animation->rigs().loadDirectory((setup.contentRoot / FigureRigLibrary::kContentPath).string(), engine.log());
  engine.addSystem(std::move(animation));
  auto audio = std::make_unique<AudioSystem>(std::move(setup.audioDevice));
  audio->library().loadFile((setup.contentRoot / "audio" / "clips.json").string(), engine.log());
  engine.addSystem(std::move(audio));
  addServices(engine, services, setup.dataDir);

  auto provider = std::make_shared<JsonSceneProvider>(setup.contentRoot);
  engine.scenes().addProvider(provider);
  // `||` binds tighter than `?:`, so either flag alone selects Stepped.
  engine.scenes().setLoadMode(setup.headless || setup.steppedLoads ? LoadMode::Stepped : LoadMode::Threaded);
  // The caller shares the engine's provider; on the failure returns above, `scenes` is left
  // untouched.
  if (scenes) *scenes = provider;
  return true;
}

}  // namespace hd
