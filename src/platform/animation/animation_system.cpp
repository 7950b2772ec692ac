#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/core/type_registry.h"

namespace hd {

void AnimationSystem::track(Animator& animator) {
  animator.listed_ = true;
  withTriggers_.push_back(animator.ref<Animator>());
}

void AnimationSystem::advance() {
  for (const Ref<Animator>& ref : withTriggers_)
    if (Animator* a = ref.get()) a->clearTriggers();
  withTriggers_.clear();
}

void AnimationSystem::componentDestroyed(Component& component) {
  if (withTriggers_.empty()) return;
  SlotId id = component.ref().id();
  std::erase_if(withTriggers_, [id](const Ref<Animator>& a) { return a.id() == id; });
}

void registerAnimationTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Animator>("Animator")
      .property<std::string>("controller", [](const Animator& a) { return a.controllerName(); },
                             [](Animator& a, const std::string& v) { a.setControllerName(v); })
      .operation("SetTrigger", &Animator::setTrigger)
      .operation("ResetTrigger", &Animator::resetTrigger);
  r.add<RigLayer>("RigLayer")
      .property<float>("weight", [](const RigLayer& l) { return l.weight(); },
                       [](RigLayer& l, const float& v) { l.setWeight(v); });
}

}  // namespace hd
