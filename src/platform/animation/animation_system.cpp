#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation_animator.h"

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

}  // namespace hd
