// An animator controller asset: the parameters (bool, float, int, trigger) an Animator using it holds.
// What the parameters do to the look is the renderer's business.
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

struct AnimatorController {
  /// The asset's name: its file name without ".json".
  std::string name;
  /// In declaration order.
  std::vector<AnimatorParameter> parameters;

  const AnimatorParameter* find(std::string_view parameter) const;
};

}  // namespace hd
