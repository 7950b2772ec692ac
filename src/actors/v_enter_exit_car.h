// The player's car's side of getting in and out: on the car, it hands the car to the scene's
// VCarEnterExitManager when the car is switched on (parked: engine off, body kinematic), and shows the
// on-screen enter button while the on-foot character stands in the car's trigger volume.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {
class Collider;
}

namespace game {

class VEnterExitCar : public hd::Component {
 public:
  /// The on-screen enter/exit button.
  hd::ObjectRef EnterButton;
  /// Where the character is put on getting out (its position and rotation).
  hd::ObjectRef GetInOutPos;

  /// Makes this car the manager's Car, kills its engine and parks its body (kinematic).
  void onActivate() override;
  /// The on-foot character arrived beside the car: the button shows and a press gets in.
  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;
  /// The character walked away: the button hides.
  void onTriggerLeave(const hd::Ref<hd::Collider>& other) override;
};

}  // namespace game
