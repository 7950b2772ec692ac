#include "interactions/door.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace game {

namespace {
/// Seconds between two steps; a step lands at the first frame after it, so doors turn a degree a frame
/// whenever frames are longer.
constexpr double kStepSeconds = 0.01;
}  // namespace

void Door::onStart() { ClosedRotation = object().transform().rotation(); }

void Door::step(float degrees) {
  y += degrees;
  object().transform().setRotation(hd::eulerToQuat({x, y, z}));
}

// The conditions compare the y components of quaternions (the sine of half the yaw for an upright
// door), tested before every step, so a swing ends on the first whole degree past its threshold.
hd::Sequence Door::Open() {
  if (direction == 1.0f) {
    while (object().transform().rotation().y <= targetRotation.y) {
      step(1.0f);
      co_await hd::waitSeconds(kStepSeconds);
    }
  } else if (direction == -1.0f) {
    while (object().transform().rotation().y >= targetRotation.y) {
      step(-1.0f);
      co_await hd::waitSeconds(kStepSeconds);
    }
  }
}

hd::Sequence Door::Close() {
  if (direction == 1.0f) {
    while (object().transform().rotation().y >= ClosedRotation.y) {
      step(-1.0f);
      co_await hd::waitSeconds(kStepSeconds);
    }
  } else if (direction == -1.0f) {
    while (object().transform().rotation().y <= ClosedRotation.y) {
      step(1.0f);
      co_await hd::waitSeconds(kStepSeconds);
    }
  }
}

}  // namespace game
