#include "platform/scene/scene_validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

#include "platform/scene/content_root.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/plan_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_plan.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_sprite_library.h"

namespace hd {

namespace fs = std::filesystem;

std::string ValidationProblem::text() const { return locate(file, objectPath, field, message); }

const SceneObject& CheckedObject::object() const { return *plan_->built; }
const std::string& CheckedObject::path() const { return plan_->path; }
const std::string& CheckedObject::file() const { return *plan_->file; }

const Component* CheckedObject::component(std::string_view typeName) const {
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  if (!type || !type->isComponent) return nullptr;
  for (auto& c : object().components())
    if (type->isInstance(*c)) return c.get();
  return nullptr;
}

nlohmann::json CheckedObject::value(const Component& component, std::string_view field) const {
  const TypeInfo* type = component.typeInfo();
  const FieldInfo* f = type ? type->findField(field) : nullptr;
  return f ? f->write(static_cast<const void*>(&component)) : nlohmann::json();
}

nlohmann::json CheckedObject::written(const Component& component, std::string_view field) const {
  for (const PlanComponent& pc : plan_->components) {
    if (pc.built != &component) continue;
    // The build reads overrides in order, so the last one written for a field is the value it keeps.
    for (auto it = pc.overrides.rbegin(); it != pc.overrides.rend(); ++it)
      if (it->field == field) return it->value.toJson();
    if (JsonValue v = pc.entry.member(field)) return v.toJson();
    return nullptr;
  }
  return nullptr;
}

namespace {
void collectObjects(const PlanObject& o, std::vector<CheckedObject>& out) {
  out.emplace_back(o);
  for (auto& child : o.children) collectObjects(*child, out);
}
}  // namespace

CheckedScene::CheckedScene(std::string file, const ScenePlan& plan, bool isPrefab, std::vector<ReadProblem>& out)
    : file_(std::move(file)), sceneName_(plan.sceneName), isPrefab_(isPrefab), out_(out) {
  for (auto& root : plan.roots) collectObjects(*root, objects_);
  for (size_t i = 0; i < objects_.size(); ++i) indexOf_.emplace(objects_[i].plan_, i);
}

const CheckedObject* CheckedScene::referenced(const CheckedObject& from, const Component& component,
                                              std::string_view field, std::string_view reference) const {
  if (reference.size() < 2 || reference[0] != '#') return nullptr;
  const std::string_view id = reference.substr(1, reference.find('.') - 1);
  for (const PlanComponent& pc : from.plan_->components) {
    if (pc.built != &component) continue;
    // The last override written for the field is the value the build keeps, read among its file's ids.
    const PlanScope* scope = pc.scope;
    for (auto it = pc.overrides.rbegin(); it != pc.overrides.rend(); ++it)
      if (it->field == field) {
        scope = it->scope;
        break;
      }
    if (!scope) return nullptr;
    auto found = scope->ids.find(id);
    if (found == scope->ids.end()) return nullptr;
    auto at = indexOf_.find(found->second);
    return at == indexOf_.end() ? nullptr : &objects_[at->second];
  }
  return nullptr;
}

void CheckedScene::report(const CheckedObject& object, std::string_view field, std::string_view message) {
  out_.push_back({object.file(), object.path(), std::string(field), std::string(message), object.plan_->order});
}

void CheckedScene::report(std::string_view message) { out_.push_back({file_, "", "", std::string(message), 0}); }

ValidationRules& ValidationRules::instance() {
  static ValidationRules rules;
  return rules;
}

void ValidationRules::add(std::string name, Check check) { rules_.emplace_back(std::move(name), std::move(check)); }

void ValidationRules::run(CheckedScene& scene) const {
  for (auto& [name, check] : rules_) {
    try {
      check(scene);
    } catch (const std::exception& e) {
      scene.report(fmt::format("the rule '{}' failed: {}", name, e.what()));
    } catch (...) {
      scene.report(fmt::format("the rule '{}' failed", name));
    }
  }
}

size_t ValidationReport::filesWithProblems() const {
  std::set<std::string> files;
  for (auto& p : problems) files.insert(p.file);
  return files.size();
}

namespace {
// Where a problem sorts: by file, then by the check that found it, the place of its object in that
// check's load and the stage that found it (plan, build, rules), then as found.
struct Found {
  ValidationProblem problem;
  size_t check = 0;
  size_t order = 0;
  int stage = 0;
  size_t seq = 0;
};

enum Stage { kFileStage = -1, kPlanStage = 0, kBuildStage = 1, kRuleStage = 2 };

// The files under `folder` of the content folder named *.json, content-relative and sorted.
std::vector<std::string> jsonFilesUnder(const ContentRoot& content, const char* folder, std::string& problem) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::recursive_directory_iterator it(content.path() / folder, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->path().extension() == ".json" && !it->is_directory(ignored)) out.push_back(content.relativeName(it->path()));
  }
  if (ec) problem = fmt::format("can't be listed: {}", ec.message());
  std::sort(out.begin(), out.end());
  return out;
}

class Validator {
 public:
  Validator(const fs::path& root, const ValidationRules& rules, SceneLoadLimits limits)
      : content_(root), rules_(rules), limits_(limits) {}

  ValidationReport run() {
    std::error_code ec;
    std::vector<std::string> scenes, prefabs;
    if (!fs::is_directory(content_.path() / "scenes", ec)) {
      add({"scenes", "", "", "no such folder in the content folder (scenes are the *.json files under scenes/)"}, 0, 0,
          kFileStage);
    } else {
      scenes = listed("scenes");
    }
    if (fs::is_directory(content_.path() / "prefabs", ec)) prefabs = listed("prefabs");
    loadSprites();

    size_t check = 0;
    for (const std::string& file : scenes) checkSceneFile(file, check++);
    for (const std::string& file : prefabs) {
      ++report_.prefabs;
      SceneFiles files(content_, limits_);
      std::string error;
      if (files.get(file, error))
        build(files, file, true, check);
      else
        add({file, "", "", withoutName(error, file)}, check, 0, kFileStage);
      ++check;
    }
    reportSharedNames();
    reportUnusedLevelFiles();
    finish();
    return std::move(report_);
  }

 private:
  struct Named {
    std::string file;
    size_t check;
  };
  struct LevelFile {
    std::string file;
    std::string key;
    size_t check;
  };

  std::vector<std::string> listed(const char* folder) {
    std::string problem;
    std::vector<std::string> files = jsonFilesUnder(content_, folder, problem);
    if (!problem.empty()) add({folder, "", "", problem}, 0, 0, kFileStage);
    return files;
  }

  // A file under scenes/: a scene (it has a "scene" key, or is no JSON object at all, which the plan
  // reports) or a level file kept there, which only the scenes including it check.
  void checkSceneFile(const std::string& file, size_t check) {
    SceneFiles files(content_, limits_);
    std::string error;
    const SceneFile* f = files.get(file, error);
    if (!f) {
      ++report_.scenes;
      add({file, "", "", withoutName(error, file)}, check, 0, kFileStage);
      return;
    }
    JsonValue root = f->doc->root();
    if (root.isObject() && !root.member("scene")) {
      levelFiles_.push_back({file, f->key, check});
      return;
    }
    ++report_.scenes;
    // The name the game finds the file by, read as its scene index reads it.
    if (std::string name = readSceneName(f->key); !name.empty()) names_[name].push_back({file, check});
    build(files, file, false, check);
  }

  // Plans and builds `file` collecting every problem; a scene or prefab that builds without any goes
  // through the authoring rules.
  void build(SceneFiles& files, const std::string& file, bool isPrefab, size_t check) {
    std::string error;
    files.readTree(file, error);
    ScenePlan plan;
    std::vector<ReadProblem> found;
    if (isPrefab)
      planPrefab(files, file, plan, error, &found);
    else
      planScene(files, file, plan, error, &found);
    size_t planned = found.size();
    SceneBuild built;
    buildFromPlan(plan, built, error, &found);
    size_t fromBuild = found.size();
    if (found.empty()) {
      CheckedScene scene(file, plan, isPrefab, found);
      rules_.run(scene);
      if (sprites_) checkSpriteNames(scene);
    }
    for (size_t i = 0; i < found.size(); ++i) {
      ReadProblem& p = found[i];
      int stage = i < planned ? kPlanStage : i < fromBuild ? kBuildStage : kRuleStage;
      add({std::move(p.file), std::move(p.object), std::move(p.field), std::move(p.message)}, check, p.order, stage);
    }
    checks_.push_back({check, file, isPrefab});
    for (std::string& key : files.keys()) used_.insert(std::move(key));
  }

  // The UI's sprite library, when the content folder has one: its own problems are reported, and every
  // sprite a scene or prefab names must be in it.
  void loadSprites() {
    std::error_code ec;
    const fs::path path = content_.path() / SpriteLibrary::kContentPath;
    if (!fs::exists(path, ec)) return;
    sprites_.emplace();
    for (SpriteFileProblem& p : sprites_->loadFile(path.string()))
      add({SpriteLibrary::kContentPath, "", std::move(p.field), std::move(p.message)}, 0, 0, kFileStage);
  }

  // Every field registered as a sprite name, on every component, whatever its type.
  void checkSpriteNames(CheckedScene& scene) {
    auto check = [&](const CheckedObject& o, const nlohmann::json& name, const std::string& field) {
      if (!name.is_string()) return;
      const std::string& text = name.get_ref<const std::string&>();
      if (!text.empty() && !sprites_->find(text))
        scene.report(o, field, fmt::format("no sprite '{}' in {}", text, SpriteLibrary::kContentPath));
    };
    for (const CheckedObject& o : scene.objects())
      for (auto& component : o.object().components()) {
        const TypeInfo* type = component->typeInfo();
        if (!type) continue;
        for (const FieldInfo* f : type->allFields()) {
          if (f->role != FieldRole::SpriteName) continue;
          const std::string field = type->name + "." + f->name;
          const nlohmann::json value = f->write(static_cast<const Component*>(component.get()));
          if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i) check(o, value[i], fmt::format("{}[{}]", field, i));
          else
            check(o, value, field);
        }
      }
  }

  void reportSharedNames() {
    for (auto& [name, files] : names_) {
      if (files.size() < 2) continue;
      for (const Named& n : files) {
        std::vector<std::string> others;
        for (const Named& o : files)
          if (o.file != n.file) others.push_back(o.file);
        add({n.file, "", "scene",
             fmt::format("'{}' is also the name of {}: loading '{}' fails while {} files have it", name,
                         fmt::join(others, ", "), name, files.size())},
            n.check, 0, kFileStage);
      }
    }
  }

  void reportUnusedLevelFiles() {
    for (const LevelFile& l : levelFiles_)
      if (!used_.count(l.key))
        add({l.file, "", "", "no \"scene\" name, and no scene includes it: it is never loaded"}, l.check, 0, kFileStage);
  }

  // Sorts, drops repeats from other checks, and lists a problem inside a prefab file once: a scene
  // using the prefab meets the prefab's own problems again at each instance, under the instance's
  // names, and the prefab's own check reports them already. What only an instance brings stays (its
  // overrides are in the scene's file; a cycle or limit reached through the scene has a message of
  // its own).
  void finish() {
    std::set<std::string> prefabFiles;  // checked on their own
    std::set<std::tuple<std::string, std::string, std::string>> ownPrefabProblems;
    std::map<size_t, const CheckRecord*> byCheck;
    for (const CheckRecord& c : checks_) {
      byCheck[c.check] = &c;
      if (c.isPrefab) prefabFiles.insert(c.file);
    }
    for (const Found& f : found_) {
      auto c = byCheck.find(f.check);
      if (c != byCheck.end() && c->second->isPrefab && f.problem.file == c->second->file)
        ownPrefabProblems.emplace(f.problem.file, f.problem.field, f.problem.message);
    }
    std::erase_if(found_, [&](const Found& f) {
      auto c = byCheck.find(f.check);
      if (c == byCheck.end() || f.problem.file == c->second->file || !prefabFiles.count(f.problem.file)) return false;
      return ownPrefabProblems.count({f.problem.file, f.problem.field, f.problem.message}) > 0;
    });
    std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
      return std::tie(a.problem.file, a.check, a.order, a.stage, a.seq) <
             std::tie(b.problem.file, b.check, b.order, b.stage, b.seq);
    });
    // A file two checks read (a level two scenes include) gives the same lines twice; within one check
    // equal lines are different objects of one name, each a problem of its own.
    std::map<std::string, size_t> firstCheck;  // text -> the check that listed it
    for (Found& f : found_) {
      auto [it, added] = firstCheck.emplace(f.problem.text(), f.check);
      if (added || it->second == f.check) report_.problems.push_back(std::move(f.problem));
    }
  }

  void add(ValidationProblem p, size_t check, size_t order, int stage) {
    found_.push_back({std::move(p), check, order, stage, found_.size()});
  }

  // SceneFiles' messages for a file that can't be read start with the file's name; the problem
  // names it already.
  static std::string withoutName(const std::string& error, const std::string& file) {
    std::string prefix = file + ": ";
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
  }

  struct CheckRecord {
    size_t check;
    std::string file;
    bool isPrefab;
  };

  ContentRoot content_;
  const ValidationRules& rules_;
  SceneLoadLimits limits_;
  ValidationReport report_;
  std::vector<Found> found_;
  std::vector<CheckRecord> checks_;
  std::map<std::string, std::vector<Named>> names_;  // scene name -> the files that have it
  std::vector<LevelFile> levelFiles_;
  std::set<std::string> used_;  // keys of every file a check read
  std::optional<SpriteLibrary> sprites_;
};

}  // namespace

ValidationReport validateContent(const fs::path& contentRoot, const ValidationRules& rules, SceneLoadLimits limits) {
  return Validator(contentRoot, rules, limits).run();
}

}  // namespace hd
