// Carrying items in the hands: a player character's in-hand copies of its carriable items, the hand
// IK targets that bend its arms towards the held item's grip points, and the two arm weights written
// to its IK rig layers every frame. Each pick-up and each drop completes the current level task. While
// the character is active, each carried item's HUD note is shown.
#pragma once

#include <vector>

#include "interactions/pick_up.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class PlayerPickManager : public hd::Component {
 public:
  /// The carriable items, indexed by GT_Pickup::ObjectIndex.
  std::vector<PickUp> PickUps;
  /// Drives the right arm towards RightTarget.
  hd::Ref<hd::RigLayer> RighthandRig;
  /// Drives the left arm towards leftTarget.
  hd::Ref<hd::RigLayer> LefthandRig;
  /// The right arm's weight (0 off, 1 full), written to RighthandRig every frame. Set by the caller
  /// before PickItem and DropItem; the manager never changes it.
  int RightArm = 0;
  /// The left arm's weight, written to LefthandRig every frame.
  int LeftArm = 0;
  /// False for a character without arm IK: the rig layers are never touched.
  bool HaveRig = true;
  /// The left hand's IK target (a transform), placed at the grip point when an item is picked.
  hd::ObjectRef leftTarget;
  /// The right hand's IK target (a transform).
  hd::ObjectRef RightTarget;

  void onActivate() override;
  void onStart() override;
  void onFrame() override;
  void onDeactivate() override;

  /// Takes item `index` into the hands: the IK targets go to its grip points, the in-hand copy is
  /// shown, and the current level task is completed. An index outside PickUps changes nothing.
  void PickItem(int index);
  /// Hides the in-hand copy of item `index` and completes the current level task. The arms are
  /// released by the weights the drop zone brings, not here. An index outside PickUps changes nothing.
  void DropItem(int index);

 private:
  bool hasItem(int index, const char* operation) const;
  /// Shows each item's HUD note while its in-hand copy is shown and `shown` holds; hides it otherwise.
  void showHudItems(bool shown) const;
  /// Writes `weight` to the rig layer of field `field`; one left unset is skipped (one warning).
  void setWeight(const hd::Ref<hd::RigLayer>& rig, const char* field, int weight) const;
  /// Puts the IK target of field `field` at `gripPoint`; a target left unset is skipped, with one
  /// warning when the character has arm IK.
  void placeTarget(const hd::ObjectRef& target, const char* field, const hd::ObjectRef& gripPoint) const;
};

}  // namespace game
