// The objects of a scene (or prefab) under construction: built off to the side, possibly on a loading
// thread, then taken into the engine in one piece. References between them are set by link steps that
// run on the main thread once the objects have handles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"

namespace hd {

class NavMesh;

struct SceneBuild {
  /// The scene's name, as the active scene will report it.
  std::string sceneName;
  /// Every object of the build; parents before their children.
  std::vector<std::unique_ptr<SceneObject>> objects;
  /// Root objects in depth-first order.
  std::vector<SceneObject*> roots;
  /// Run after the objects are in the engine and before any hook: set references and bindings.
  std::vector<std::function<void()>> links;
  /// The scene's navigation mesh, made from the objects by the last stage (NavigationSystem); null
  /// when nothing is walkable or no navigation system runs.
  std::shared_ptr<NavMesh> navMesh;

  /// A new object, under `parent` or as a root.
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
};

/// The four stages of an asynchronous load. Each returns false and fills `error` on failure. They run
/// in order, on the main thread or on a loading thread, and touch nothing but the job.
class SceneLoadJob {
 public:
  virtual ~SceneLoadJob() = default;
  virtual bool readFiles(std::string& error) = 0;
  virtual bool parse(std::string& error) = 0;
  virtual bool build(SceneBuild& out, std::string& error) = 0;
};

/// Turns scene names into load jobs: scene files under content/, or scenes built in code by tests.
class SceneProvider {
 public:
  virtual ~SceneProvider() = default;
  /// A job for `name`, or null when this provider has no such scene.
  virtual std::unique_ptr<SceneLoadJob> makeJob(const std::string& name) = 0;
};

/// A provider of scenes built by functions, for tests and tools.
class CodeSceneProvider : public SceneProvider {
 public:
  using Builder = std::function<void(SceneBuild&)>;
  void add(std::string name, Builder builder);
  std::unique_ptr<SceneLoadJob> makeJob(const std::string& name) override;

 private:
  std::vector<std::pair<std::string, Builder>> builders_;
};

}  // namespace hd
