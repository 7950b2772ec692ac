// Registers Animator and RigLayer and their scene fields and bindable operations with the type
// registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerAnimationTypes();

}  // namespace hd
