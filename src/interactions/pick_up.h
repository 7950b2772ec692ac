// One item a character can carry: the in-hand copy, the two points its hands grip it by, and the HUD's
// note that it is carried.
#pragma once

#include "platform/core/ref.h"

namespace game {

/// A plain record in PlayerPickManager::PickUps, indexed by GT_Pickup::ObjectIndex.
struct PickUp {
  /// The in-hand copy; inactive until the item is picked up.
  hd::ObjectRef item;
  /// Where the left hand grips the in-hand copy (a transform).
  hd::ObjectRef LeftIkPoint;
  /// Where the right hand grips the in-hand copy (a transform).
  hd::ObjectRef RightIkPoint;
  /// Shown on the HUD while the item is carried by an active character (a pill "Carrying the milk");
  /// may be left empty.
  hd::ObjectRef hudItem;
};

}  // namespace game
