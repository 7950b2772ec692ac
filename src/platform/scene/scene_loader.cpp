/*
 * Indexes scene files by the name each declares and turns a requested name into a load job. Every
 * lookup by name refreshes the index first, so files added, changed or deleted while running are
 * noticed. Scene jobs and prefab builds take the same path: SceneFiles reads the tree, a ScenePlan
 * is made from it, and buildFromPlan fills the SceneBuild. They differ in that a job does this in
 * separate stages, while a prefab is built in one call.
 */
#include "platform/scene/scene_loader.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/scene/plan_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_plan.h"

namespace hd {

namespace fs = std::filesystem;

namespace {
// Stops the parse at the value of the top-level "scene" key.
class SceneNameReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::string name;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool string(string_t& s) override {
    if (atSceneValue_) {
      name = s;
      return false;
    }
    return true;
  }
  bool binary(binary_t&) override { return scalar(); }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t& k) override {
    // The root object is depth 1. In {"a": {"scene": "x"}, "scene": "y"} the inner key arrives at
    // depth 2 and is passed over, so the name is "y".
    atSceneValue_ = depth_ == 1 && k == "scene";
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // A value that isn't a string uses up the key: "scene": 5 leaves the name empty.
  bool scalar() {
    atSceneValue_ = false;
    return true;
  }
  // Without the reset, "scene": ["x"] would take the first string inside the array as the name.
  bool open() {
    atSceneValue_ = false;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  bool atSceneValue_ = false;
};

class JsonSceneJob : public SceneLoadJob {
 public:
  JsonSceneJob(ContentRoot root, SceneLoadLimits limits, std::shared_ptr<ParsedFiles> parsed, std::string file,
               std::string failure)
      : files_(std::in_place, std::move(root), limits, std::move(parsed)), file_(std::move(file)), failure_(std::move(failure)) {}

  bool readFiles(std::string& error) override {
    // A name shared by several files fails here, in the first stage, so its message is reported
    // the way other load errors are.
    if (!failure_.empty()) {
      error = failure_;
      return false;
    }
    return files_->readTree(file_, error);
  }
  bool parse(std::string& error) override { return planScene(*files_, file_, plan_, error); }
  bool build(SceneBuild& out, std::string& error) override {
    bool built = buildFromPlan(plan_, out, error);
    // Nothing reads the files or the plan after this stage. Freeing them here keeps that work on the
    // loading thread, and a finished load waiting for its switch holds only its objects.
    plan_ = ScenePlan();
    files_.reset();
    return built;
  }

 private:
  std::optional<SceneFiles> files_;
  std::string file_;
  std::string failure_;  // known before reading anything (two files of one name)
  ScenePlan plan_;
};
}  // namespace

std::string readSceneName(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  SceneNameReader reader;
  // The result is ignored because it is false both when the handler stopped at the name and when
  // the input is malformed; whether `name` was filled tells the caller what it needs.
  nlohmann::json::sax_parse(in, &reader, nlohmann::json::input_format_t::json, /*strict=*/false,
                            /*ignore_comments=*/true);
  return reader.name;
}

JsonSceneProvider::JsonSceneProvider(const fs::path& contentRoot, SceneLoadLimits limits)
    : root_(contentRoot), limits_(limits) {}

void JsonSceneProvider::refreshIndex() {
  // The index is rebuilt in a fresh map and put in place at the end, so files that are gone drop
  // out. If the scenes folder can't be opened, the loop doesn't run and the index becomes empty.
  std::map<std::string, Indexed> fresh;
  std::error_code ec;
  fs::path scenes = root_.path() / "scenes";
  for (fs::recursive_directory_iterator it(scenes, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::string relative = root_.relativeName(it->path());
    std::string problem;
    auto file = root_.resolve(relative, problem);  // a link out of the folder is not a scene of ours
    if (!file || !fs::is_regular_file(*file, ec)) continue;
    Indexed entry;
    entry.time = fs::last_write_time(*file, ec);
    entry.size = fs::file_size(*file, ec);
    // An unchanged file keeps its known name even when that is empty, so files without a scene
    // name aren't read again each time either.
    auto old = index_.find(relative);
    if (old != index_.end() && old->second.time == entry.time && old->second.size == entry.size)
      entry.name = old->second.name;
    else
      entry.name = readSceneName(*file);
    fresh.emplace(relative, std::move(entry));
  }
  index_ = std::move(fresh);
}

// The index is sorted by path, so the files come out in a stable order, which the message about
// duplicate names relies on.
std::vector<std::string> JsonSceneProvider::filesNamed(const std::string& name) {
  refreshIndex();
  std::vector<std::string> files;
  for (auto& [file, entry] : index_)
    if (entry.name == name) files.push_back(file);
  return files;
}

std::unique_ptr<SceneLoadJob> JsonSceneProvider::makeJob(const std::string& name) {
  std::vector<std::string> files = filesNamed(name);
  if (files.empty()) return nullptr;
  std::string failure;
  // Two files named main give "2 scene files are named 'main': scenes/a.json, scenes/b.json". The
  // job is still made, since null would mean this provider has no such scene and SceneManager
  // would go on to ask the next one.
  if (files.size() > 1) failure = fmt::format("{} scene files are named '{}': {}", files.size(), name, fmt::join(files, ", "));
  return std::make_unique<JsonSceneJob>(root_, limits_, parsed_, files.front(), failure);
}

std::vector<std::string> JsonSceneProvider::sceneNames() {
  refreshIndex();
  std::set<std::string> names;
  for (auto& [file, entry] : index_)
    if (!entry.name.empty()) names.insert(entry.name);
  return {names.begin(), names.end()};
}

// A name that several files share gives an empty result, just like an unknown one.
std::string JsonSceneProvider::sceneFile(const std::string& name) {
  std::vector<std::string> files = filesNamed(name);
  return files.size() == 1 ? files.front() : std::string();
}

bool JsonSceneProvider::buildPrefab(const std::string& path, SceneBuild& out, std::string& error) const {
  // A new SceneFiles for each call means changes on disk since the last build are seen, while the
  // shared parsed_ spares unchanged text a second parse.
  SceneFiles files(root_, limits_, parsed_);
  ScenePlan plan;
  // The steps depend on each other in this order; the first to fail ends the chain, and its
  // message is the one left in `error`.
  return files.readTree(path, error) && planPrefab(files, path, plan, error) && buildFromPlan(plan, out, error);
}

ObjectRef JsonSceneProvider::instantiatePrefab(Engine& engine, const std::string& path, SceneObject* parent) const {
  SceneBuild build;
  std::string error;
  if (!buildPrefab(path, build, error)) {
    engine.log().error("Prefab '{}' couldn't be instantiated: {}", path, error);
    return {};
  }
  std::vector<ObjectRef> roots = engine.instantiate(std::move(build), parent);
  // Only the first root is handed back; a build without roots gives an empty reference.
  return roots.empty() ? ObjectRef() : roots.front();
}

}  // namespace hd
