/*
 * Reads and parses files through two maps: one from each path as written to its outcome, the other
 * from each resolved path to the file it owns. readTree starts at one file and follows the names
 * found in it, filling both maps as it goes. A later get for the same spelling is then answered
 * from memory, whether the file was good or not.
 */
#include "platform/scene/scene_files.h"

#include <unordered_set>
#include <vector>

#include "platform/scene/json_text.h"

namespace hd {

namespace {
void collectFromObject(JsonValue o, std::vector<std::string>& out);

void collectFromObjects(JsonValue list, std::vector<std::string>& out) {
  if (!list.isArray()) return;
  for (size_t i = 0; i < list.size(); ++i) collectFromObject(list[i], out);
}

// The files an object description names: its prefab, and those of its children.
void collectFromObject(JsonValue o, std::vector<std::string>& out) {
  if (!o.isObject()) return;
  if (JsonValue p = o.member("prefab"); p.isString()) out.emplace_back(p.string());
  collectFromObjects(o.member("children"), out);
}

// Every file a scene, level or prefab file names. Recursion is bounded by the nesting cap.
void collectReferences(JsonValue file, std::vector<std::string>& out) {
  if (!file.isObject()) return;
  if (JsonValue inc = file.member("include"); inc.isArray())
    for (size_t i = 0; i < inc.size(); ++i)
      if (inc[i].isString()) out.emplace_back(inc[i].string());
  collectFromObjects(file.member("objects"), out);
  // The top level is also read as an object description, so a "prefab" or "children" standing
  // there counts too.
  collectFromObject(file, out);
}
}  // namespace

const SceneFile* SceneFiles::get(const std::string& relative, std::string& error) {
  // Failures are remembered as well: asking again by the same spelling gives the same message
  // without another read.
  if (auto it = byName_.find(relative); it != byName_.end()) {
    error = it->second.error;
    return it->second.file;
  }
  Entry& entry = byName_[relative];
  std::string name = std::filesystem::path(relative).lexically_normal().generic_string();
  std::string problem;
  if (auto path = root_.resolve(relative, problem)) {
    std::string key = path->string();
    if (auto known = byKey_.find(key); known != byKey_.end()) {
      entry.file = known->second.get();
      return entry.file;
    }
    std::string text;
    auto file = std::make_unique<SceneFile>();
    file->name = name;
    file->key = key;
    if (readTextFile(*path, limits_.maxFileBytes, text, problem)) {
      file->doc = parsed_ ? parsed_->find(key, text) : nullptr;
      if (!file->doc) {
        auto doc = std::make_shared<JsonDocument>();
        if (parseJsonText(text, limits_.maxJsonNesting, *doc, problem)) {
          file->doc = doc;
          // The file took its share of the document on the line before, so `doc` can be moved away
          // here.
          if (parsed_) parsed_->keep(key, std::move(text), std::move(doc));
        }
      }
    }
    if (file->doc) {
      // The pointer is taken before the move and stays good afterwards, because the map owns the
      // file through a unique_ptr and may rehash without moving the file itself.
      entry.file = file.get();
      byKey_.emplace(key, std::move(file));
      return entry.file;
    }
    // Only files with a document enter byKey_, which keeps SceneFile::doc non-null; the failure is
    // kept under this spelling alone.
    entry.error = name + ": " + problem;
  } else {
    entry.error = problem;
  }
  error = entry.error;
  return nullptr;
}

std::vector<std::string> SceneFiles::keys() const {
  std::vector<std::string> out;
  out.reserve(byKey_.size());
  for (auto& [key, file] : byKey_) out.push_back(key);
  return out;
}

bool SceneFiles::readTree(const std::string& relative, std::string& error) {
  const SceneFile* first = get(relative, error);
  if (!first) return false;
  std::vector<const SceneFile*> todo{first};
  // Resolved paths are compared, so a cycle ends: if A includes B and B includes A, A is already
  // in the set when B is walked and isn't queued again.
  std::unordered_set<std::string> walked{first->key};
  while (!todo.empty()) {
    const SceneFile* f = todo.back();
    todo.pop_back();
    std::vector<std::string> names;
    collectReferences(f->doc->root(), names);
    for (const std::string& n : names) {
      std::string ignored;
      const SceneFile* next = get(n, ignored);
      if (next && walked.insert(next->key).second) todo.push_back(next);
    }
  }
  return true;
}

}  // namespace hd
