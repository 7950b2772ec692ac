// The build stage of a scene or prefab load: turns a ScenePlan into detached objects and components in
// a SceneBuild and reads every field through the type registry. Objects and components are all made
// before any field is read, so references may point forward; they become link steps in the build.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/scene_build.h"
#include "platform/scene/scene_plan.h"

namespace hd {

/// Builds `plan` into `out` (roots, objects, links, scene name). False with `error` set to one message
/// naming file, object path and field; `out` is then to be thrown away. With `problems`, every field
/// that fails is kept there and the others are still read.
bool buildFromPlan(ScenePlan& plan, SceneBuild& out, std::string& error, std::vector<ReadProblem>* problems = nullptr);

}  // namespace hd
