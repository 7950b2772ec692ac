// A scene or prefab with its files expanded: includes and prefab instances laid out as one tree of
// object descriptions, ids checked per scope, component types and field names checked against the
// type registry, overrides attached to the components they change. Made by the parse stage of a load;
// the build stage turns it into objects. The JSON it points into belongs to the SceneFiles it was made
// from, which must outlive it.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/read_context.h"
#include "platform/scene/scene_files.h"

namespace hd {

class Component;
class SceneObject;
struct TypeInfo;
struct PlanScope;

/// A field value written in a prefab instance's "override" for a component inside the prefab.
struct PlanOverride {
  std::string field;
  JsonValue value;
  /// Where the override is written (a SceneFile's name); its references resolve among that file's ids.
  const std::string* file = nullptr;
  const PlanScope* scope = nullptr;
};

struct PlanComponent {
  const TypeInfo* type = nullptr;
  /// {"type": ..., "enabled": ..., fields...} in `file`.
  JsonValue entry;
  /// The name of the SceneFile `entry` is in.
  const std::string* file = nullptr;
  /// The ids this component's references resolve in.
  const PlanScope* scope = nullptr;
  bool enabled = true;
  std::vector<PlanOverride> overrides;
  /// Set by the build stage.
  Component* built = nullptr;
};

struct PlanObject {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  glm::vec3 position{0.0f};
  /// Euler degrees, as written; absent leaves the rotation at identity.
  std::optional<glm::vec3> rotation;
  glm::vec3 scale{1.0f};
  /// Names from the root, "/"-separated, for messages.
  std::string path;
  /// The name of the SceneFile the object is written in (a prefab instance's root: the prefab's).
  const std::string* file = nullptr;
  /// Where the object's problems sort among its load's (ReadProblem::order): twice the number of
  /// objects planned up to and including it, depth-first. Odd values are places between objects.
  size_t order = 0;
  std::vector<PlanComponent> components;
  std::vector<std::unique_ptr<PlanObject>> children;
  /// Set by the build stage.
  SceneObject* built = nullptr;
};

/// Hashes std::string keys and std::string_view look-ups alike, so finding an id builds no string.
struct IdHash {
  using is_transparent = void;
  size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

/// The ids of one file scope: a scene with its includes, or one prefab instance.
struct PlanScope {
  std::unordered_map<std::string, PlanObject*, IdHash, std::equal_to<>> ids;
};

struct ScenePlan {
  /// The "scene" value of the scene file (empty for a prefab).
  std::string sceneName;
  /// Root objects in depth-first order: a file's own roots, then its includes' in include order.
  std::vector<std::unique_ptr<PlanObject>> roots;
  std::vector<std::unique_ptr<PlanScope>> scopes;
};

/// Expands the scene file `sceneFile` (content-relative). False with `error` set to one message
/// naming file, object path and field. With `problems`, every problem is kept there and the plan
/// goes on past it, leaving out what is broken (an object, a component, a field, an include); it
/// stops only at a limit. `out` then holds what could be planned.
bool planScene(SceneFiles& files, const std::string& sceneFile, ScenePlan& out, std::string& error,
               std::vector<ReadProblem>* problems = nullptr);
/// Expands the prefab file `prefabFile` into a plan with one root and its own id scope; `problems`
/// as for planScene.
bool planPrefab(SceneFiles& files, const std::string& prefabFile, ScenePlan& out, std::string& error,
                std::vector<ReadProblem>* problems = nullptr);

}  // namespace hd
