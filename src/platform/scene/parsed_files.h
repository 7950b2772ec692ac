// Scene files parsed before, each kept with the text it was parsed from, so that loading a scene
// again (the next level of the same town) parses only the files whose bytes changed. Shared by the
// loads of one scene provider, which run on the loading worker: any thread may use it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/scene/json_document.h"

namespace hd {

class ParsedFiles {
 public:
  /// The document parsed from exactly `text` for the file `key`, or null.
  std::shared_ptr<const JsonDocument> find(const std::string& key, const std::string& text) const;
  /// Keeps `doc`, parsed from `text`, for `key` (in place of what was kept for it).
  void keep(const std::string& key, std::string text, std::shared_ptr<const JsonDocument> doc);

 private:
  struct Parsed {
    std::string text;
    std::shared_ptr<const JsonDocument> doc;
  };
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Parsed> byKey_;
};

}  // namespace hd
