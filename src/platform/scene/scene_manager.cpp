/*
 * Takes scene loads through four stages and then switches the engine to the finished build.
 * loadScene and loadSceneAsync leave a load in pending_, and endOfFrame carries it on: all at once
 * for an immediate load, one stage per frame when stepped, or by following the worker's counters
 * when threaded. A new request replaces the pending one; a replaced load that has a worker waits
 * in retired_ until that worker has exited. loadNow and buildDetached don't use pending_ and run
 * their stages on the calling thread.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/engine.h"

namespace hd {

// Must match the cases in runStageOf. Progress is published stages divided by this, so two stages
// give 0.5.
constexpr int kStages = 4;

struct SceneManager::Pending {
  std::string name;
  std::shared_ptr<AsyncLoad> op;  // null for an immediate load
  std::unique_ptr<SceneLoadJob> job;
  SceneBuild build;
  int published = 0;     // stages whose completion the game can see
  bool failed = false;   // the failure has been reported; done follows at the next end of frame
  bool reachedEnd = false;  // progress reached 1 (or failed) at an earlier end of frame
  // A threaded load's worker and what it has finished so far.
  std::thread worker;
  // Stages the worker has completed, 0 to 4. The release store after each stage pairs with the
  // acquire load in endOfFrame, so whoever sees the count also sees what those stages wrote.
  std::atomic<int> finished{0};
  std::atomic<bool> workerFailed{false};
  std::atomic<bool> workerExited{false};
  std::string workerError;  // written by the worker before workerFailed is set

  // The worker uses this object through a raw pointer, so the members may not go before it ends;
  // destroying a joinable std::thread would also terminate the program.
  ~Pending() {
    if (worker.joinable()) worker.join();
  }
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// Dropping the loads joins their workers while the rest of the manager, which they reach through
// `this`, still exists.
SceneManager::~SceneManager() {
  pending_.reset();
  retired_.clear();
}

void SceneManager::addProvider(std::shared_ptr<SceneProvider> provider) { providers_.push_back(std::move(provider)); }

std::unique_ptr<SceneLoadJob> SceneManager::makeJob(const std::string& name) {
  for (auto& p : providers_)
    if (auto job = p->makeJob(name)) return job;
  return nullptr;
}

namespace {
// Runs stage `index` (0-3) of a load. False, with `error` set, when it fails.
bool runStageOf(Engine& engine, SceneLoadJob& job, SceneBuild& build, int index, std::string& error) {
  switch (index) {
    case 0: return job.readFiles(error);
    case 1: return job.parse(error);
    case 2: return job.build(build, error);
    // The systems add their part to the finished objects; this stage reports no failure. In
    // threaded mode it runs on the worker, so prepareScene must not touch what the main thread is
    // using.
    default:
      for (auto& s : engine.systems()) s->prepareScene(build);
      return true;
  }
}
}  // namespace

// Destroying a load with a worker would block in the join, so it is set aside instead; a load
// without one is freed on return.
void SceneManager::retire(std::unique_ptr<Pending> p) {
  if (!p) return;
  if (p->worker.joinable()) retired_.push_back(std::move(p));
}

void SceneManager::loadScene(const std::string& name) {
  retire(std::move(pending_));
  auto p = std::make_unique<Pending>();
  p->name = name;
  p->job = makeJob(name);
  if (!p->job) {
    engine_.log().error("Scene '{}' couldn't be loaded: no scene of that name is in the build", name);
    return;
  }
  pending_ = std::move(p);
}

std::shared_ptr<const AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
  retire(std::move(pending_));
  auto p = std::make_unique<Pending>();
  p->name = name;
  p->op = std::make_shared<AsyncLoad>();
  p->op->name_ = name;
  p->job = makeJob(name);
  if (!p->job) {
    engine_.log().error("Scene '{}' couldn't be loaded: no scene of that name is in the build", name);
    // The caller still gets a handle for an unknown name; the next endOfFrame marks it done and
    // drops the load.
    p->failed = true;
  } else if (mode_ == LoadMode::Threaded) {
    // Moving `p` into pending_ later moves only the unique_ptr, so this pointer stays valid for
    // the worker.
    Pending* raw = p.get();
    raw->worker = std::thread([this, raw] {
      for (int i = 0; i < kStages; ++i) {
        std::string error;
        if (!runStageOf(engine_, *raw->job, raw->build, i, error)) {
          raw->workerError = error;
          raw->workerFailed.store(true, std::memory_order_release);
          break;
        }
        raw->finished.store(i + 1, std::memory_order_release);
      }
      // Set on success and failure alike, as the worker's last act, so the cleanup in endOfFrame
      // has next to nothing to wait for when it joins.
      raw->workerExited.store(true, std::memory_order_release);
    });
  }
  std::shared_ptr<const AsyncLoad> op = p->op;
  pending_ = std::move(p);
  return op;
}

bool SceneManager::buildDetached(const std::string& name, SceneBuild& out, std::string& error) {
  std::unique_ptr<SceneLoadJob> job = makeJob(name);
  if (!job) {
    error = "no scene of that name is in the build";
    return false;
  }
  // Stops before the fourth stage, so what the systems would add, such as the navigation mesh,
  // isn't in `out`.
  for (int i = 0; i < 3; ++i)
    if (!runStageOf(engine_, *job, out, i, error)) return false;
  return true;
}

bool SceneManager::loadNow(const std::string& name) {
  Pending p;
  p.name = name;
  p.job = makeJob(name);
  if (!p.job) {
    engine_.log().error("Scene '{}' couldn't be loaded: no scene of that name is in the build", name);
    return false;
  }
  // The switch comes only after all stages have succeeded, so a failed load leaves the current
  // scene as it was.
  for (int i = 0; i < kStages; ++i) {
    std::string error;
    if (!runStageOf(engine_, *p.job, p.build, i, error)) {
      engine_.log().error("Scene '{}' couldn't be loaded: {}", name, error);
      return false;
    }
  }
  return switchTo(p);
}

void SceneManager::endOfFrame() {
  std::erase_if(retired_, [](const std::unique_ptr<Pending>& p) { return p->workerExited.load(); });
  if (!pending_) return;
  Pending& p = *pending_;

  if (!p.op) {  // immediate: everything now
    // Taken out first, so a scene requested during the switch lands in an empty pending_ and
    // doesn't destroy the build in use.
    std::unique_ptr<Pending> taken = std::move(pending_);
    for (int i = 0; i < kStages; ++i) {
      std::string error;
      if (!runStageOf(engine_, *taken->job, taken->build, i, error)) {
        engine_.log().error("Scene '{}' couldn't be loaded: {}", taken->name, error);
        return;
      }
    }
    switchTo(*taken);
    return;
  }

  // In stepped mode, frames 1 to 4 run the stages and bring progress to 1, frame 5 sets done, and
  // frame 6 switches. The game thus has a frame to react to each step.
  if (p.reachedEnd) {
    if (p.op->done_) {  // done was seen for a whole frame: switch now
      std::unique_ptr<Pending> taken = std::move(pending_);
      if (!taken->failed) switchTo(*taken);
      return;
    }
    p.op->done_ = true;
    // A failed load ends here: it is done, its progress stays short of 1, and no switch follows.
    if (p.failed) pending_.reset();
    return;
  }
  if (p.failed) {  // failed at the request: done now
    p.op->done_ = true;
    pending_.reset();
    return;
  }

  if (mode_ == LoadMode::Stepped) {
    std::string error;
    if (!runStageOf(engine_, *p.job, p.build, p.published, error)) {
      engine_.log().error("Scene '{}' couldn't be loaded: {}", p.name, error);
      p.failed = true;
      p.reachedEnd = true;
      return;
    }
    ++p.published;
  } else {
    // Several stages may finish between two frames, so progress can jump, even from 0 straight to
    // 1.
    p.published = p.finished.load(std::memory_order_acquire);
    if (p.workerFailed.load(std::memory_order_acquire)) {
      engine_.log().error("Scene '{}' couldn't be loaded: {}", p.name, p.workerError);
      p.failed = true;
      p.reachedEnd = true;
    }
  }
  p.op->progress_ = static_cast<float>(p.published) / kStages;
  if (p.published == kStages) p.reachedEnd = true;
}

bool SceneManager::switchTo(Pending& p) {
  // The worker may have finished its last stage but not yet returned.
  if (p.worker.joinable()) p.worker.join();
  engine_.unloadScene();
  active_ = p.build.sceneName.empty() ? p.name : p.build.sceneName;
  // Copied before adopt receives the build, so activation has the list whatever adopt leaves
  // there.
  std::vector<SceneObject*> roots = p.build.roots;
  engine_.adopt(p.build, nullptr);
  // Systems are told once the objects are in the engine but before any is activated.
  for (auto& s : engine_.systems()) s->sceneAdopted(p.build);
  engine_.activateTrees(roots);
  ++switchCount_;
  return true;
}

}  // namespace hd
