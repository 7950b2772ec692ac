/*
 * Loads JSON files and keeps them under two indexes: the name asked for and the resolved path.
 * Different names for one path therefore share a single parsed file, and asking again for a known
 * name gives the stored file or the stored error without touching the disk. The tree walk uses the
 * same lookup to bring in whatever a file names, directly or through other files.
 */
#include "platform/scene_files.h"

#include <unordered_set>
#include <vector>

#include "platform/json_text.h"

namespace hd {

namespace {
// Declared ahead because objects and their child lists call each other.
void collectFromObject(const nlohmann::json& o, std::vector<std::string>& out);

void collectFromObjects(const nlohmann::json& list, std::vector<std::string>& out) {
  if (!list.is_array()) return;
  for (const auto& o : list) collectFromObject(o, out);
}

// The files an object description names: its prefab, and those of its children.
void collectFromObject(const nlohmann::json& o, std::vector<std::string>& out) {
  if (!o.is_object()) return;
  if (auto p = o.find("prefab"); p != o.end() && p->is_string()) out.push_back(p->get<std::string>());
  if (auto c = o.find("children"); c != o.end()) collectFromObjects(*c, out);
}

// Every file a scene, level or prefab file names. Recursion is bounded by the nesting cap.
void collectReferences(const nlohmann::json& file, std::vector<std::string>& out) {
  if (!file.is_object()) return;
  if (auto inc = file.find("include"); inc != file.end() && inc->is_array())
    for (const auto& i : *inc)
      if (i.is_string()) out.push_back(i.get<std::string>());
  if (auto objects = file.find("objects"); objects != file.end()) collectFromObjects(*objects, out);
  // The file's root is also treated as an object, which picks up a "prefab" or "children" written
  // at the top level.
  collectFromObject(file, out);
}
}  // namespace

const SceneFile* SceneFiles::get(const std::string& relative, std::string& error) {
  if (auto it = byName_.find(relative); it != byName_.end()) {
    // Empty for a file that loaded, so a hit also clears an old message in the caller's string.
    error = it->second.error;
    return it->second.file;
  }
  // Added before anything can fail, so that a failure is remembered under this name too.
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
    if (readTextFile(*path, limits_.maxFileBytes, text, problem) &&
        parseJsonText(text, limits_.maxJsonNesting, file->json, problem)) {
      // Taken before the move below; the map then owns the file, and its address stays the same as
      // the map grows.
      entry.file = file.get();
      byKey_.emplace(key, std::move(file));
      return entry.file;
    }
    entry.error = name + ": " + problem;
  } else {
    entry.error = problem;
  }
  error = entry.error;
  return nullptr;
}

bool SceneFiles::readTree(const std::string& relative, std::string& error) {
  const SceneFile* first = get(relative, error);
  if (!first) return false;
  std::vector<const SceneFile*> todo{first};
  // Tracks resolved keys, not names, so cycles end: if A includes B and B includes A, the second A
  // is not inserted and the list runs empty.
  std::unordered_set<std::string> walked{first->key};
  while (!todo.empty()) {
    const SceneFile* f = todo.back();
    todo.pop_back();
    std::vector<std::string> names;
    collectReferences(f->json, names);
    for (const std::string& n : names) {
      // A named file that fails doesn't stop the walk or change the result; its message stays
      // stored for the next get() of that name.
      std::string ignored;
      const SceneFile* next = get(n, ignored);
      if (next && walked.insert(next->key).second) todo.push_back(next);
    }
  }
  return true;
}

}  // namespace hd
