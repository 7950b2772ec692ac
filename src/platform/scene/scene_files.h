// The scene, level and prefab files one load reads: each read and parsed once, by its content-relative
// path, whatever spelling the files that use it write.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/content_root.h"
#include "platform/scene/json_document.h"
#include "platform/scene/parsed_files.h"
#include "platform/scene/scene_limits.h"

namespace hd {

struct SceneFile {
  /// Content-relative, "/"-separated, as first written ("levels/level00.json"); used in messages.
  std::string name;
  /// The resolved path: the same for every spelling of the file (cycle checks compare it).
  std::string key;
  std::shared_ptr<const JsonDocument> doc;  // never null
};

class SceneFiles {
 public:
  /// With `parsed`, a file whose text is the one parsed before is not parsed again.
  SceneFiles(ContentRoot root, SceneLoadLimits limits, std::shared_ptr<ParsedFiles> parsed = nullptr)
      : root_(std::move(root)), limits_(limits), parsed_(std::move(parsed)) {}

  /// The file `relative` names, read and parsed on first use. Null, with `error` set to
  /// "NAME: problem", when it can't be read or is not JSON within the limits.
  const SceneFile* get(const std::string& relative, std::string& error);
  /// Reads `relative` and, recursively, every file it includes or instantiates. False only when
  /// `relative` itself fails; problems with the others are reported where they are used.
  bool readTree(const std::string& relative, std::string& error);

  const SceneLoadLimits& limits() const { return limits_; }
  /// The resolved path (SceneFile::key) of every file read so far, in no particular order.
  std::vector<std::string> keys() const;

 private:
  struct Entry {
    const SceneFile* file = nullptr;
    std::string error;
  };

  ContentRoot root_;
  SceneLoadLimits limits_;
  std::shared_ptr<ParsedFiles> parsed_;
  std::unordered_map<std::string, Entry> byName_;  // by the path as written
  std::unordered_map<std::string, std::unique_ptr<SceneFile>> byKey_;
};

}  // namespace hd
