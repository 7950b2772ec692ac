// Scene switching: immediate and asynchronous loads, one pending switch at a time, objects kept across
// loads. Loads run in four stages (read files, parse and validate, build objects, prepare systems such
// as the navigation mesh); hooks only ever run on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/scene_build.h"

namespace hd {

class Engine;

/// How asynchronous loads run: one stage per end of frame (headless, deterministic) or on a loading
/// thread whose finished stages are published at the end of each frame.
enum class LoadMode { Stepped, Threaded };

/// What a behaviour holds while an asynchronous load runs. Values change only at the end of a frame.
class AsyncLoad {
 public:
  /// Finished stages / 4.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0.0f;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void addProvider(std::shared_ptr<SceneProvider> provider);
  void setLoadMode(LoadMode mode) { mode_ = mode; }

  /// Switches to `name` at the end of the current frame.
  void loadScene(const std::string& name);
  /// Starts an asynchronous load; the switch follows the frame after the load reports done.
  std::shared_ptr<const AsyncLoad> loadSceneAsync(const std::string& name);
  /// Loads `name` at once, outside any frame (start-up, tools, tests). False, with an error line,
  /// when it cannot be loaded; the running scene then stays.
  bool loadNow(const std::string& name);
  /// Builds the objects of scene `name` into `out` at once, off to the side: nothing enters the engine,
  /// no hook runs, references stay unlinked and no system prepares it. For looking at what another
  /// scene holds (the menu counting the gameplay scene's levels). False with `error` when it cannot
  /// be built.
  bool buildDetached(const std::string& name, SceneBuild& out, std::string& error);
  /// The "scene" name of the loaded scene; empty before the first load.
  const std::string& activeSceneName() const { return active_; }
  bool switchPending() const { return pending_ != nullptr; }
  /// How many times a scene was switched in (loadNow included): a window compares it across a frame
  /// to show the previous image again in a frame that switched scenes.
  int64_t switchCount() const { return switchCount_; }

  /// Step 9: advances the pending load and switches when it is due.
  void endOfFrame();

 private:
  struct Pending;
  bool switchTo(Pending& p);
  std::unique_ptr<SceneLoadJob> makeJob(const std::string& name);
  void retire(std::unique_ptr<Pending> p);

  Engine& engine_;
  LoadMode mode_ = LoadMode::Stepped;
  std::vector<std::shared_ptr<SceneProvider>> providers_;
  std::unique_ptr<Pending> pending_;
  std::vector<std::unique_ptr<Pending>> retired_;  // replaced loads whose thread may still run
  std::string active_;
  int64_t switchCount_ = 0;
};

}  // namespace hd
