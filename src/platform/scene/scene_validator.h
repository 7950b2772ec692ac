// The content checker: builds every scene and prefab of a content folder off to the side of any engine,
// through the loader's own stages set to collect every problem instead of stopping at the first, then
// runs the authoring rules game code adds over each one that builds, and reports every problem found
// with its place. What it checks and the rules: docs/scene-format.md ("Validator").
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/read_context.h"
#include "platform/scene/scene_limits.h"
#include "platform/core/scene_object.h"

namespace hd {

struct PlanObject;
struct ScenePlan;

/// One problem found in the content folder. Parts that don't apply are empty.
struct ValidationProblem {
  /// Content-relative, "/"-separated ("scenes/main.json", "levels/level00.json").
  std::string file;
  /// Names from the root ("Canvas/Panel/GoButton"); inside a prefab instance, the instance's names.
  std::string objectPath;
  /// "Type.field" with list indices and record fields, or an object key ("id", "include[1]").
  std::string field;
  std::string message;

  /// "FILE: OBJECT/PATH: FIELD: problem", the form of the loader's errors.
  std::string text() const;
  bool operator==(const ValidationProblem&) const = default;
};

/// An object of a checked scene or prefab, as authoring rules see it.
class CheckedObject {
 public:
  explicit CheckedObject(const PlanObject& plan) : plan_(&plan) {}

  /// The object built off to the side: name, tag, layer, own active flag, transform, and components
  /// with their fields read. It never enters an engine, so references and bindings in it are not
  /// linked (their handles are empty): written() gives what the file says for them.
  const SceneObject& object() const;
  /// Names from the root, "/"-separated.
  const std::string& path() const;
  /// The content-relative file the object is written in.
  const std::string& file() const;
  /// The first component of type T or one derived from it, or null. Handles don't resolve outside an
  /// engine, so rules find components here rather than with SceneObject::getComponent.
  template <class T>
  const T* component() const {
    for (auto& c : object().components())
      if (auto* t = dynamic_cast<const T*>(c.get())) return t;
    return nullptr;
  }
  /// Every component of type T or one derived from it, in order.
  template <class T>
  std::vector<const T*> components() const {
    std::vector<const T*> out;
    for (auto& c : object().components())
      if (auto* t = dynamic_cast<const T*>(c.get())) out.push_back(t);
    return out;
  }
  /// The first component of the registered type `typeName` or one derived from it, or null (also when
  /// no such type is registered).
  const Component* component(std::string_view typeName) const;
  /// The value `field` of `component` holds after the load, as a state dump writes it (references as
  /// null: they are not linked); null when the component's type has no such field.
  nlohmann::json value(const Component& component, std::string_view field) const;
  /// The JSON written for `field` of `component` (one of this object's): an override's value over the
  /// component's own, or null when the files leave the field out.
  nlohmann::json written(const Component& component, std::string_view field) const;

 private:
  friend class CheckedScene;
  const PlanObject* plan_;
};

/// A scene or prefab that built without problems, handed to each authoring rule in turn.
class CheckedScene {
 public:
  /// Made by the validator over a built plan; problems reported go to `out`.
  CheckedScene(std::string file, const ScenePlan& plan, bool isPrefab, std::vector<ReadProblem>& out);

  /// The file checked ("scenes/main.json", "prefabs/door.json").
  const std::string& file() const { return file_; }
  /// The scene's "scene" name; empty for a prefab.
  const std::string& sceneName() const { return sceneName_; }
  bool isPrefab() const { return isPrefab_; }
  /// Every object, depth-first, in the order a load builds them (includes and prefab instances
  /// expanded in place).
  const std::vector<CheckedObject>& objects() const { return objects_; }

  /// The object that a reference written for `field` of `component` (one of `from`'s components)
  /// names: `reference` is a "#id", "#id.Type" or "#id.transform" text as written() gives it (the
  /// field's value, or an element of a list or record inside it), looked up among the ids of the file
  /// that writes the field (an override's file when an override sets it; a prefab instance's own ids
  /// inside it). Null when the text is no reference or its id names nothing there.
  const CheckedObject* referenced(const CheckedObject& from, const Component& component, std::string_view field,
                                  std::string_view reference) const;

  /// A problem at `object` (its file and path); `field` may be empty, or "Type.field", "tag", ...
  void report(const CheckedObject& object, std::string_view field, std::string_view message);
  /// A problem of the scene as a whole, at the checked file.
  void report(std::string_view message);

 private:
  std::string file_;
  std::string sceneName_;
  bool isPrefab_;
  std::vector<CheckedObject> objects_;
  std::unordered_map<const PlanObject*, size_t> indexOf_;  // each plan object's place in objects_
  std::vector<ReadProblem>& out_;
};

/// Authoring requirements the game does not check at run time, each a check over a built scene. The
/// game adds its rules at start-up, beside the registration of the types they concern:
///
///   ValidationRules::instance().add("every Collectable has a Pickup", [](CheckedScene& scene) {
///     for (const CheckedObject& o : scene.objects())
///       if (o.object().tag() == "Collectable" && !o.component<Pickup>())
///         scene.report(o, "tag", "a Collectable needs a Pickup component");
///   });
class ValidationRules {
 public:
  using Check = std::function<void(CheckedScene& scene)>;

  /// The process's rules, which the validate command runs.
  static ValidationRules& instance();

  /// Adds `check`, run over every scene and prefab that builds without problems, after the rules
  /// added before it. `name` names the rule in the problem reported if the check throws.
  void add(std::string name, Check check);
  /// Runs every rule over `scene`; a rule that throws is reported at the scene's file.
  void run(CheckedScene& scene) const;
  size_t size() const { return rules_.size(); }

 private:
  std::vector<std::pair<std::string, Check>> rules_;
};

/// What a validation found, and how much it looked at.
struct ValidationReport {
  /// Ordered by file, then by the place of their objects in the file.
  std::vector<ValidationProblem> problems;
  /// Files checked as scenes (those under scenes/ with a "scene" key) and as prefabs (under prefabs/).
  size_t scenes = 0;
  size_t prefabs = 0;

  /// The number of different files the problems are in.
  size_t filesWithProblems() const;
};

/// Checks every scene file under `contentRoot`/scenes (sorted by path) and every prefab file under
/// `contentRoot`/prefabs, with their includes and prefab instances, against the type registry and
/// then `rules`. Nothing is taken into an engine.
ValidationReport validateContent(const std::filesystem::path& contentRoot,
                                 const ValidationRules& rules = ValidationRules::instance(), SceneLoadLimits limits = {});

}  // namespace hd
