// Scenes from JSON files: JsonSceneProvider finds scene files under a content folder's scenes/ by
// their "scene" name and makes load jobs for them (read files, parse and check, build objects); it
// also builds prefabs for instantiating at run time. The format is described in docs/scene-format.md.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/content_root.h"
#include "platform/scene/parsed_files.h"
#include "platform/core/ref.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scene_limits.h"

namespace hd {

class Engine;

class JsonSceneProvider : public SceneProvider {
 public:
  /// Serves the scenes under `contentRoot`/scenes; every path in them is resolved inside `contentRoot`.
  explicit JsonSceneProvider(const std::filesystem::path& contentRoot, SceneLoadLimits limits = {});

  /// A job for the scene file whose "scene" value is `name`; null when there is none. Two files of
  /// the same name give a job that fails naming both.
  std::unique_ptr<SceneLoadJob> makeJob(const std::string& name) override;
  /// Every scene name under scenes/, sorted.
  std::vector<std::string> sceneNames();
  /// The content-relative file of scene `name` ("scenes/main.json"), or empty.
  std::string sceneFile(const std::string& name);

  /// Builds the prefab file `path` (content-relative, "prefabs/door.json") into `out`, off to the side
  /// of any engine. False with `error` set to one message naming file, object path and field.
  bool buildPrefab(const std::string& path, SceneBuild& out, std::string& error) const;
  /// Builds the prefab and takes it into `engine` as a root of the loaded scene (or under `parent`),
  /// activated. On an error it writes one error line and creates nothing. Returns the instance's root.
  ObjectRef instantiatePrefab(Engine& engine, const std::string& path, SceneObject* parent = nullptr) const;

 private:
  struct Indexed {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    std::string name;  // empty: the file has no top-level "scene" string
  };
  /// Brings the name index up to date; only files that changed since the last look are read again.
  void refreshIndex();
  std::vector<std::string> filesNamed(const std::string& name);

  ContentRoot root_;
  SceneLoadLimits limits_;
  std::map<std::string, Indexed> index_;  // by content-relative file
  std::shared_ptr<ParsedFiles> parsed_ = std::make_shared<ParsedFiles>();  // for every load and prefab
};

/// The top-level "scene" value of a scene file, read without building the document: the parse stops
/// at the key. Empty when there is none or the file can't be read.
std::string readSceneName(const std::filesystem::path& file);

}  // namespace hd
