#include "interactions/interactions_types.h"

#include "interactions/carrying_rules.h"
#include "interactions/gt_pickup.h"
#include "interactions/pick_up.h"
#include "interactions/player_pick_manager.h"
#include "platform/scene_validator.h"
#include "platform/type_registry.h"

namespace game {

namespace {

void registerCarryingTypes(hd::TypeRegistry& r) {
  r.addRecord<PickUp>("PickUp")
      .field("item", &PickUp::item)
      .field("LeftIkPoint", &PickUp::LeftIkPoint)
      .field("RightIkPoint", &PickUp::RightIkPoint);
  r.add<PlayerPickManager>("PlayerPickManager")
      .field("PickUps", &PlayerPickManager::PickUps)
      .field("RighthandRig", &PlayerPickManager::RighthandRig)
      .field("LefthandRig", &PlayerPickManager::LefthandRig)
      .field("RightArm", &PlayerPickManager::RightArm)
      .field("LeftArm", &PlayerPickManager::LeftArm)
      .field("HaveRig", &PlayerPickManager::HaveRig)
      .field("leftTarget", &PlayerPickManager::leftTarget)
      .field("RightTarget", &PlayerPickManager::RightTarget)
      .operation("PickItem", &PlayerPickManager::PickItem)
      .operation("DropItem", &PlayerPickManager::DropItem);
  r.add<GT_Pickup>("GT_Pickup")
      .field("ObjectIndex", &GT_Pickup::ObjectIndex)
      .field("ObjectToDeactive", &GT_Pickup::ObjectToDeactive)
      .field("leftArmWeight", &GT_Pickup::leftArmWeight)
      .field("rightArmWeight", &GT_Pickup::rightArmWeight);

  // Rules are added once per process: a second registration would report every problem twice.
  static const bool rulesAdded = [] {
    addCarryingRules(hd::ValidationRules::instance());
    return true;
  }();
  (void)rulesAdded;
}

}  // namespace

void registerInteractionsTypes() { registerCarryingTypes(hd::TypeRegistry::instance()); }

}  // namespace game
