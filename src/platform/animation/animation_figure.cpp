/*
 * Looks up a figure's rig and look by name on demand and keeps the result. Setting either name
 * only marks that result stale; the next call to rig() or look() runs resolve() again.
 */
#include "platform/animation/animation_figure.h"

#include "platform/animation/animation_system.h"
#include "platform/animation/figure_rig.h"
#include "platform/core/engine.h"

namespace hd {

void Figure::setRigName(const std::string& name) {
  rigName_ = name;
  resolved_ = false;
}

void Figure::setLookName(const std::string& name) {
  lookName_ = name;
  resolved_ = false;
}

const FigureRig* Figure::rig() const {
  resolve();
  return rig_;
}

const RigLook* Figure::look() const {
  resolve();
  return look_;
}

void Figure::resolve() const {
  if (resolved_) return;
  // Set before the lookup, so that a failed one is not repeated, nor its warning, until a name is
  // set again.
  resolved_ = true;
  rig_ = nullptr;
  look_ = nullptr;
  auto* animation = engine().findSystem<AnimationSystem>();
  const FigureRig* rig = animation ? animation->rigs().find(rigName_) : nullptr;
  if (!rig) {
    engine().log().warning("Figure on '{}': no rig '{}' in {}/: drawn as a plain shape", object().path(), rigName_,
                           FigureRigLibrary::kContentPath);
    return;
  }
  const RigLook* look = rig->look(lookName_);
  if (!look) {
    engine().log().warning("Figure on '{}': rig '{}' has no look '{}': drawn as a plain shape", object().path(),
                           rigName_, lookName_);
    return;
  }
  // Stored only once both are found, so a known rig with an unknown look still reads as null.
  rig_ = rig;
  look_ = look;
}

}  // namespace hd
