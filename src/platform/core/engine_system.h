// The interface through which engine systems (physics, navigation, UI fades, animation, audio) take
// part in the frame and in scene loads. Systems are called in the order they were added.
#pragma once

namespace hd {

class Component;
class SceneObject;
struct SceneBuild;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 3, once per physics step, after the physics-step hooks.
  virtual void physicsStep(double /*stepSeconds*/) {}
  /// Step 4, before UI clicks and the main-thread queue: sample devices.
  virtual void sampleInput() {}
  /// Step 8: advance on game or unscaled time.
  virtual void advance() {}
  /// An object left the active hierarchy (deactivated or destroyed); called once per object, after
  /// the object's on-deactivation hooks.
  virtual void objectDeactivated(SceneObject& /*object*/) {}
  /// A component is about to be freed.
  virtual void componentDestroyed(Component& /*component*/) {}
  /// Last stage of a scene load, on the loading thread: work on the built objects before they enter
  /// the engine (the navigation mesh). Touches only `build`.
  virtual void prepareScene(SceneBuild& /*build*/) {}
  /// The previous scene's objects are gone; `build`'s objects are in, not yet activated.
  virtual void sceneAdopted(SceneBuild& /*build*/) {}
};

}  // namespace hd
