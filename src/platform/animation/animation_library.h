// The animator controllers a game knows, by name, read from content/animators/NAME.json:
//   {"parameters": {"Speed": "float", "Angry": "bool", "Talk": "trigger"}}
// Controllers keep their address for the library's life, so animators may hold pointers to them.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/animation/animation_controller.h"

namespace hd {

class Log;

class AnimatorLibrary {
 public:
  /// Adds a controller; null when its name is empty or taken.
  const AnimatorController* add(AnimatorController controller);
  /// The controller named `name`, or null.
  const AnimatorController* find(std::string_view name) const;
  size_t size() const { return controllers_.size(); }

  /// Reads every "*.json" file of `directory`, in name order. Problems are error lines naming the
  /// file and the parameter; bad parameters are skipped and the rest load. True when there was none.
  bool loadDirectory(const std::string& directory, Log& log);
  /// Reads one controller file; the controller is named after the file.
  bool loadFile(const std::string& path, Log& log);
  /// The same for file contents already read; `where` names them in messages.
  bool loadText(std::string name, std::string_view text, std::string_view where, Log& log);

 private:
  std::deque<AnimatorController> controllers_;  // a deque: adding never moves what animators point to
  std::unordered_map<std::string_view, const AnimatorController*> byName_;
};

}  // namespace hd
