#include "platform/packages/third_person_camera.h"

#include "platform/core/engine.h"
#include "platform/packages/follow_camera.h"
#include "platform/physics/physics_system.h"

namespace hd {

void ThirdPersonCamera::setTarget(ObjectRef character) {
  target = character;
  placed_ = false;
}

void ThirdPersonCamera::onActivate() { placed_ = false; }

void ThirdPersonCamera::onFrame() {
  SceneObject* t = target.get();
  if (!t) return;
  followBehind(object().transform(), t->transform(), {distance, height, lookHeight, smoothing},
               engine().time().deltaTime(), !placed_, physicsOf(engine()));
  placed_ = true;
}

}  // namespace hd
