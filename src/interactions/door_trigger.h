// A trigger volume in a doorway: the player's character walking in opens its one or two doors, walking
// out closes them, each from wherever it stands. The swings are this trigger's own sequences.
#pragma once

#include "interactions/door.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class DoorTrigger : public hd::Component {
 public:
  /// The first door leaf; may be empty.
  hd::Ref<Door> Door_1;
  /// The second leaf of a double door; may be empty.
  hd::Ref<Door> Door_2;

  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;
  void onTriggerLeave(const hd::Ref<hd::Collider>& other) override;

 private:
  /// Stops this trigger's swings, then starts Open (or Close) on each door there is.
  void swing(bool open);
};

}  // namespace game
