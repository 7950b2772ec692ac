/*
 * Makes Animator and RigLayer known to the type registry, with accessors for their scene values
 * and the two trigger operations.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerAnimationTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Animator>("Animator")
      .property<std::string>("controller", [](const Animator& a) { return a.controllerName(); },
                             [](Animator& a, const std::string& v) { a.setControllerName(v); })
      .operation("SetTrigger", &Animator::setTrigger)
      .operation("ResetTrigger", &Animator::resetTrigger);
  // Uses setWeight rather than the bare member, so a scene value of -0.5 is stored as 0.
  r.add<RigLayer>("RigLayer")
      .property<float>("weight", [](const RigLayer& l) { return l.weight(); },
                       [](RigLayer& l, const float& v) { l.setWeight(v); });
}

}  // namespace hd
