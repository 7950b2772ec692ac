/*
 * Translates parameter kinds to and from their written names, and looks up a controller's
 * parameters by name.
 */
#include "platform/animation/animation_controller.h"

namespace hd {

const char* parameterKindName(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Bool: return "bool";
    case ParameterKind::Float: return "float";
    case ParameterKind::Int: return "int";
    case ParameterKind::Trigger: return "trigger";
  }
  return "?";
}

std::optional<ParameterKind> parameterKindFromName(std::string_view name) {
  // Candidates are compared through parameterKindName, so both directions share one spelling. The
  // match is case-sensitive: "float" is found, "Float" gives nothing.
  for (ParameterKind k : {ParameterKind::Bool, ParameterKind::Float, ParameterKind::Int, ParameterKind::Trigger})
    if (name == parameterKindName(k)) return k;
  return std::nullopt;
}

const AnimatorParameter* AnimatorController::find(std::string_view parameter) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

}  // namespace hd
