// An animator controller asset: the parameters (bool, float, int, trigger) an Animator using it holds,
// and for a prop the motions its triggers start. What they do to the look is the renderer's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

enum class ParameterKind { Bool, Float, Int, Trigger };

/// "bool", "float", "int" or "trigger", as controller files write the kinds.
const char* parameterKindName(ParameterKind kind);
/// The kind a controller file names, or nothing.
std::optional<ParameterKind> parameterKindFromName(std::string_view name);

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Bool;
};

/// What a prop does when a trigger fires, for `seconds`: shows its descendant named `child` (Show), or
/// swings that descendant about its own vertical axis by `degrees` (positive turns its +z towards its
/// +x, as a rotation about +y does) and back again, as a door opens and shuts (Swing; swing_motion.h).
struct TriggerMotion {
  enum class Kind { Show, Swing };
  std::string trigger;
  std::string child;
  float seconds = 0.0f;
  Kind kind = Kind::Show;
  float degrees = 0.0f;
};

struct AnimatorController {
  /// The asset's name: its file name without ".json".
  std::string name;
  /// In declaration order.
  std::vector<AnimatorParameter> parameters;
  /// A prop's motions, in declaration order; a controller with any animates a prop, not a figure.
  std::vector<TriggerMotion> motions = {};

  const AnimatorParameter* find(std::string_view parameter) const;
};

}  // namespace hd
