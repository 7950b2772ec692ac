/*
 * Keeps parameter values for a controller that is looked up by name on first use. Named setters
 * and getters go through find, which resolves the controller and checks name and kind, so a
 * mismatch ends in a warning and a neutral result. Firing a trigger also records it and, unless
 * the animator is already listed, hands it to the AnimationSystem; clearTriggers undoes the flag
 * and the listing mark together.
 */
#include "platform/animation/animation_animator.h"

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"

namespace hd {

void Animator::setControllerName(const std::string& name) {
  controllerName_ = name;
  // Makes the next use look the controller up again. values_ has to be emptied too, since resolve
  // appends to it; history_ is kept across the switch.
  resolved_ = false;
  controller_ = nullptr;
  values_.clear();
  warned_.clear();
}

const AnimatorController* Animator::controller() const {
  resolve();
  return controller_;
}

const std::vector<ParameterValue>& Animator::parameters() const {
  resolve();
  return values_;
}

void Animator::resolve() const {
  if (resolved_) return;
  // Set before the lookup, so a failed one is not retried or warned about again until
  // setControllerName clears it.
  resolved_ = true;
  auto* animation = engine().findSystem<AnimationSystem>();
  controller_ = animation ? animation->library().find(controllerName_) : nullptr;
  if (!controller_) {
    if (!controllerName_.empty())
      engine().log().warning("Animator on '{}': no animator controller named '{}'", object().path(), controllerName_);
    return;
  }
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back({p.name, p.kind});
}

// The result points into values_, so it holds only until setControllerName empties that list.
ParameterValue* Animator::find(const std::string& name, ParameterKind kind) const {
  resolve();
  for (ParameterValue& v : values_)
    if (v.name == name) {
      if (v.kind == kind) return &v;
      // insert yields true only for a new name. Wrong kind and missing declaration share this set,
      // so a name warns once whichever comes first.
      if (warned_.insert(name).second)
        engine().log().warning("Animator on '{}': parameter '{}' is a {}, not a {}", object().path(), name,
                               parameterKindName(v.kind), parameterKindName(kind));
      return nullptr;
    }
  if (!warned_.insert(name).second) return nullptr;
  if (controllerName_.empty())
    engine().log().warning("Animator on '{}': parameter '{}' is not declared: the animator has no controller",
                           object().path(), name);
  else
    engine().log().warning("Animator on '{}': parameter '{}' is not declared by controller '{}'", object().path(),
                           name, controllerName_);
  return nullptr;
}

void Animator::setBool(const std::string& name, bool value) {
  if (ParameterValue* v = find(name, ParameterKind::Bool)) v->boolValue = value;
}

void Animator::setFloat(const std::string& name, float value) {
  if (ParameterValue* v = find(name, ParameterKind::Float)) v->floatValue = value;
}

void Animator::setInteger(const std::string& name, int value) {
  if (ParameterValue* v = find(name, ParameterKind::Int)) v->intValue = value;
}

void Animator::setTrigger(const std::string& name) {
  ParameterValue* v = find(name, ParameterKind::Trigger);
  if (!v) return;
  v->boolValue = true;
  // Recorded on every call: firing twice in one frame adds two entries, though the flag is simply
  // set.
  history_.push_back({engine().time().frame, name});
  if (!listed_)
    if (auto* animation = engine().findSystem<AnimationSystem>()) animation->track(*this);
}

void Animator::resetTrigger(const std::string& name) {
  // Only the flag is taken back; the entry in history_ stays.
  if (ParameterValue* v = find(name, ParameterKind::Trigger)) v->boolValue = false;
}

bool Animator::getBool(const std::string& name) const {
  const ParameterValue* v = find(name, ParameterKind::Bool);
  return v && v->boolValue;
}

float Animator::getFloat(const std::string& name) const {
  const ParameterValue* v = find(name, ParameterKind::Float);
  return v ? v->floatValue : 0.0f;
}

int Animator::getInteger(const std::string& name) const {
  const ParameterValue* v = find(name, ParameterKind::Int);
  return v ? v->intValue : 0;
}

bool Animator::getTrigger(const std::string& name) const {
  const ParameterValue* v = find(name, ParameterKind::Trigger);
  return v && v->boolValue;
}

void Animator::clearTriggers() {
  // Lets the next setTrigger hand this animator to the system again.
  listed_ = false;
  for (ParameterValue& v : values_)
    if (v.kind == ParameterKind::Trigger) v.boolValue = false;
}

}  // namespace hd
