// Settings for turning a prop by dragging it. The behaviour has no effect: nothing reads them.
#pragma once

#include "platform/core/component.h"

namespace game {

class DragAndRotate : public hd::Component {
 public:
  bool canRotate = false;
  float rotationSpeed = 35.0f;
};

}  // namespace game
