// A notice tied to a place: while a player's character or car is inside this object's trigger zone,
// its notice (a line of text on the HUD) is shown, so that a goal ahead can be announced in time, for
// example the bay a car should stop in, before the car reaches it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {
class Collider;
}

namespace game {

class ZoneNotice : public hd::Component {
 public:
  /// Shown while a collider of an object tagged "Player" (or of a part of one) is inside the zone.
  hd::ObjectRef Notice;

  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;
  void onTriggerLeave(const hd::Ref<hd::Collider>& other) override;
  /// Hides the notice: the zone has gone (its task is over).
  void onDeactivate() override;
  /// Forgets a player switched off inside the zone (their pairs end without a leave).
  void onFrame() override;

 private:
  void show();

  std::vector<hd::Ref<hd::Collider>> inside_;
};

}  // namespace game
