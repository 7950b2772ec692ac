// A figure: the character on its object is drawn as a skeleton of its rig (content/figures/RIG.json)
// in one of the rig's looks, posed each frame from the Animator on the same object and the RigLayers
// under it. Without its rig or look it is one plain shape and one warning.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hd {

struct FigureRig;
struct RigLook;

class Figure : public Component {
 public:
  /// The rig's name (content/figures/NAME.json) and the look's name in it.
  const std::string& rigName() const { return rigName_; }
  const std::string& lookName() const { return lookName_; }
  void setRigName(const std::string& name);
  void setLookName(const std::string& name);
  /// Leaves the head (and whatever hangs from it) undrawn: a camera close behind it sees past it.
  bool hideHead = false;
  /// Sits (figure_pose.h, FigureMotion::seated): the object's origin is the seat under its hips.
  bool seated = false;

  /// The rig and the look, looked up in the AnimationSystem's rigs the first time they are asked for;
  /// either missing writes one warning and both read null.
  const FigureRig* rig() const;
  const RigLook* look() const;

 private:
  void resolve() const;

  std::string rigName_, lookName_;
  mutable bool resolved_ = false;
  mutable const FigureRig* rig_ = nullptr;
  mutable const RigLook* look_ = nullptr;
};

}  // namespace hd
