// The animation's part of step 8: triggers fired this frame (or since the last step 8) clear. Owns
// the controller library. Only animators with a set trigger are visited.
#pragma once

#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace hd {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  AnimatorLibrary& library() { return library_; }

  void advance() override;
  void componentDestroyed(Component& component) override;

 private:
  friend class Animator;
  void track(Animator& animator);

  AnimatorLibrary library_;
  std::vector<Ref<Animator>> withTriggers_;
};

/// Registers Animator and RigLayer, their scene fields and bindable operations, with the type
/// registry (registerPlatformTypes calls it).
void registerAnimationTypes();

}  // namespace hd
