// A figure's rig, read from content/figures/NAME.json: the bones of a skeleton (where each hinges on
// its parent, the solid it carries, the colour slot it is painted with), which bones are the hips,
// spine, head and tail, the legs and arms as two-bone chains, and the looks of the characters built on
// it (their height and colours). Poses are computed from it by figure_pose.h.
//
//   {"height": 1.75, "hips": "hips", "spine": "spine", "head": "head",
//    "bones": [{"name": "hips", "at": [0, 0.95, 0], "kind": "Box", "size": [0.3, 0.2, 0.2], "color": "legs"},
//              {"name": "thighL", "parent": "hips", "at": [-0.1, -0.05, 0], "kind": "Capsule", ...}, ...],
//    "legs": [{"upper": "thighL", "lower": "shinL", "foot": "footL", "walkPhase": 0, "runPhase": 0}, ...],
//    "arms": [{"upper": "armL", "lower": "forearmL", "hand": "handL", "side": "Left"}, ...],
//    "looks": {"tall": {"height": 1.9, "colors": {"skin": "#f1c9a5", "legs": "#333a55"},
//                       "sizes": {"belly": [0.36, 0.36, 0.3]}}}}
#pragma once

#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/rig_side.h"
#include "platform/core/color.h"

namespace hd {

class Log;

/// The solid a bone carries, sized as a Shape of that kind is.
enum class RigSolid { Box, Sphere, Capsule, Cylinder };

/// One bone: it hinges at `at` in its parent's space (the figure's, for a root), at the rig's own
/// height, turned by `rotation`; its solid is centred `center` from the hinge in its own space. A bone with no size carries nothing.
struct RigBone {
  std::string name;
  int parent = -1;  // an earlier bone's index, or -1
  glm::vec3 at{0.0f};
  /// Its turn at rest about the hinge (a tail held up); the limbs' bones are turned by their reach.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  RigSolid kind = RigSolid::Box;
  glm::vec3 size{0.0f};
  glm::vec3 center{0.0f};
  std::string color;  // the colour slot the looks fill
};

/// A leg: three bones, each the child of the one before. The foot steps through the gait's cycle
/// starting at its phase (a share of a stride) for the walk and for the run, mixed by the pace.
struct RigLeg {
  int upper = -1, lower = -1, foot = -1;
  float walkPhase = 0.0f;
  float runPhase = 0.0f;
  /// +1: the knee bends forward (a person's, a four-legged animal's hind leg); -1: backwards.
  float knee = 1.0f;
};

/// An arm: upper arm, forearm and hand, each the child of the one before. A RigLayer naming its side
/// reaches its hand for the layer's target.
struct RigArm {
  int upper = -1, lower = -1, hand = -1;
  RigSide side = RigSide::Left;
};

/// A character built on the rig: its height and the colour of every slot the bones name; `sizes`
/// replaces the size of the bones it names (a bone of the rig with no size can be given one).
struct RigLook {
  std::string name;
  float height = 1.0f;
  std::unordered_map<std::string, Color> colors;
  std::unordered_map<int, glm::vec3> sizes;  // by bone index
};

struct FigureRig {
  std::string name;
  /// The height the bones' places are given at; a look of another height scales the whole rig.
  float height = 1.0f;
  std::vector<RigBone> bones;  // parents before children
  int hips = -1, spine = -1, head = -1, tail = -1;  // -1: none (only the hips are required)
  std::vector<RigLeg> legs;
  std::vector<RigArm> arms;
  std::vector<RigLook> looks;

  int bone(std::string_view name) const;
  const RigLook* look(std::string_view name) const;
};

class FigureRigLibrary {
 public:
  /// Where the game's rigs are, under the content folder.
  static constexpr const char* kContentPath = "figures";

  /// The rig named `name`, or null.
  const FigureRig* find(std::string_view name) const;
  size_t size() const { return rigs_.size(); }

  /// Reads every "*.json" file of `directory` in name order; a missing folder holds no rigs. Each
  /// problem is an error line naming the file and the field; a damaged file loads no rig.
  bool loadDirectory(const std::string& directory, Log& log);
  /// Reads one rig, named after the file.
  bool loadFile(const std::string& path, Log& log);
  /// The same for file contents already read; `where` names them in messages.
  bool loadText(std::string name, std::string_view text, std::string_view where, Log& log);

 private:
  std::deque<FigureRig> rigs_;  // a deque: adding never moves what figures point to
  std::unordered_map<std::string_view, const FigureRig*> byName_;
};

}  // namespace hd
