// A pick-up or put-down zone's item data: which of the character's items it concerns, the world copy
// it hides or shows, and the arm weights the character takes from it on. CheckLevelTask reads it when
// the character enters a zone tagged "Collectable" or "Drop".
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

/// Data only: no hooks.
class GT_Pickup : public hd::Component {
 public:
  /// The entry of the character's PlayerPickManager::PickUps this zone concerns.
  int ObjectIndex = 0;
  /// The world copy: deactivated at a "Collectable" zone, activated at a "Drop" zone.
  hd::ObjectRef ObjectToDeactive;
  /// The left arm's rig weight from this zone on: 0 releases the arm, 1 drives it fully.
  int leftArmWeight = 0;
  /// The right arm's rig weight from this zone on.
  int rightArmWeight = 0;
};

}  // namespace game
