/*
 * Clears set triggers once per step and registers the animation components with the type registry.
 * An Animator enters withTriggers_ through track(); advance() clears the triggers of those whose
 * reference still resolves and then empties the list. componentDestroyed() takes a destroyed
 * animator out before that. liveAnimator supplies the registry with a snapshot of an animator's
 * current state.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/core/engine.h"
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
  // The component can be of any type, so it is matched by slot id without a cast; one that is not
  // listed removes nothing.
  std::erase_if(withTriggers_, [id](const Ref<Animator>& a) { return a.id() == id; });
}

namespace {

// An animator's parameter values by name (a trigger as whether it is set now) and the triggers set
// in the frame last run, in the order they were set.
nlohmann::json liveAnimator(const Animator& a) {
  nlohmann::json parameters = nlohmann::json::object();
  for (const ParameterValue& p : a.parameters()) {
    switch (p.kind) {
      case ParameterKind::Float: parameters[p.name] = p.floatValue; break;
      case ParameterKind::Int: parameters[p.name] = p.intValue; break;
      case ParameterKind::Bool:
      case ParameterKind::Trigger: parameters[p.name] = p.boolValue; break;
    }
  }
  nlohmann::json triggers = nlohmann::json::array();
  const auto& history = a.triggerHistory();
  const int64_t frame = a.engine().time().frame;
  // Walks back from the newest entry, relying on the history being in frame order. With entries
  // from frames 3, 5 and 5 and the current frame 5, it stops just after the 3, and the loop below
  // lists the last two in the order they were set.
  auto it = history.end();
  while (it != history.begin() && std::prev(it)->frame == frame) --it;
  for (; it != history.end(); ++it) triggers.push_back(it->name);
  return {{"parameters", std::move(parameters)}, {"triggersThisFrame", std::move(triggers)}};
}

}  // namespace

void registerAnimationTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Animator>("Animator")
      .property<std::string>("controller", [](const Animator& a) { return a.controllerName(); },
                             [](Animator& a, const std::string& v) { a.setControllerName(v); })
      .operation("SetTrigger", &Animator::setTrigger)
      .operation("ResetTrigger", &Animator::resetTrigger)
      .live(liveAnimator);
  r.addEnum<RigSide>("RigSide", {{"Left", RigSide::Left}, {"Right", RigSide::Right}});
  // The weight goes through setWeight so that values from outside are clamped too; `arm` and
  // `target` are bound directly as members.
  r.add<RigLayer>("RigLayer")
      .property<float>("weight", [](const RigLayer& l) { return l.weight(); },
                       [](RigLayer& l, const float& v) { l.setWeight(v); })
      .field("arm", &RigLayer::arm)
      .field("target", &RigLayer::target);
  // The rig and look names go through their setters, which discard the cached lookup. Writing the
  // names directly would leave the figure on its old rig.
  r.add<Figure>("Figure")
      .property<std::string>("rig", [](const Figure& f) { return f.rigName(); },
                             [](Figure& f, const std::string& v) { f.setRigName(v); })
      .property<std::string>("look", [](const Figure& f) { return f.lookName(); },
                             [](Figure& f, const std::string& v) { f.setLookName(v); })
      .field("hideHead", &Figure::hideHead)
      .field("seated", &Figure::seated);
}

}  // namespace hd
