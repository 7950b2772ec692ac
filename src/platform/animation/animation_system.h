// The animation's part of step 8: triggers fired this frame (or since the last step 8) clear. Owns
// the controller library and the figures' rigs. Only animators with a set trigger are visited.
#pragma once

#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/animation/figure_rig.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace hd {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  AnimatorLibrary& library() { return library_; }
  /// The figures' rigs (content/figures), read at start-up.
  FigureRigLibrary& rigs() { return rigs_; }
  const FigureRigLibrary& rigs() const { return rigs_; }

  void advance() override;
  void componentDestroyed(Component& component) override;

 private:
  friend class Animator;
  void track(Animator& animator);

  AnimatorLibrary library_;
  FigureRigLibrary rigs_;
  std::vector<Ref<Animator>> withTriggers_;
};

/// Registers Animator, RigLayer and Figure, their scene fields and bindable operations, with the type
/// registry (registerPlatformTypes calls it).
void registerAnimationTypes();

}  // namespace hd
