// An Animator: holds the parameter values its controller asset declares, and a history of fired
// triggers for tests and state dumps. A trigger stays set until step 8 of the frame it was fired in.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/animation_controller.h"
#include "platform/core/component.h"

namespace hd {

class AnimationSystem;

/// A fired trigger: the frame it was fired in and its name.
struct TriggerRecord {
  int64_t frame = 0;
  std::string name;
  bool operator==(const TriggerRecord&) const = default;
};

/// One parameter's current value; the field that matches its kind is the one in use.
struct ParameterValue {
  std::string name;
  ParameterKind kind = ParameterKind::Bool;
  bool boolValue = false;  // bool and trigger
  float floatValue = 0.0f;
  int intValue = 0;
};

class Animator : public Component {
 public:
  /// The controller asset's name (content/animators/NAME.json).
  const std::string& controllerName() const { return controllerName_; }
  /// Switches to another controller: its parameters start at their defaults (false, 0, unset).
  void setControllerName(const std::string& name);
  /// The controller, or null when the name names none in the AnimationSystem's library.
  const AnimatorController* controller() const;

  // Setting a parameter the controller does not declare (or of another kind) writes one warning per
  // animator and name and changes nothing; so does reading one, which then reads false or 0.
  void setBool(const std::string& name, bool value);
  void setFloat(const std::string& name, float value);
  void setInteger(const std::string& name, int value);
  /// Sets the trigger and records (frame, name); it clears at step 8 of this frame.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool getBool(const std::string& name) const;
  float getFloat(const std::string& name) const;
  int getInteger(const std::string& name) const;
  /// Whether the trigger is set now.
  bool getTrigger(const std::string& name) const;

  /// Every trigger fired, oldest first.
  const std::vector<TriggerRecord>& triggerHistory() const { return history_; }
  /// The parameters and their values, in declaration order.
  const std::vector<ParameterValue>& parameters() const;

 private:
  friend class AnimationSystem;
  /// The parameter named `name` if it is of `kind`; else warns (once per name) and returns null.
  ParameterValue* find(const std::string& name, ParameterKind kind) const;
  /// Looks the controller up the first time it is needed: scene loading sets the name before the
  /// component is in an engine, and an inactive object gets no creation hook.
  void resolve() const;
  /// Step 8.
  void clearTriggers();

  std::string controllerName_;
  bool listed_ = false;  // on the animation system's list of animators with set triggers
  std::vector<TriggerRecord> history_;
  // Resolution and warnings happen on first use, from getters too.
  mutable bool resolved_ = false;
  mutable const AnimatorController* controller_ = nullptr;
  mutable std::vector<ParameterValue> values_;
  mutable std::set<std::string> warned_;
};

}  // namespace hd
