/*
 * Keeps a list of the player colliders now inside the zone and shows the notice while that list is
 * not empty; enter, leave and the per-frame sweep edit the list, then show() applies it.
 */
#include "core/zone_notice.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_mover.h"

namespace game {

namespace {

// A collider that belongs to a moving object is judged by that object's tag, so an untagged wheel
// still counts as its car.
bool isPlayers(const hd::Collider& c) {
  const hd::SceneObject* mover = hd::movingObjectOf(c.object());
  return (mover ? *mover : c.object()).tag() == "Player";
}

}  // namespace

void ZoneNotice::show() {
  if (Notice) Notice->setActive(!inside_.empty());
}

void ZoneNotice::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  if (!other || !isPlayers(*other)) return;
  // Listed once per collider: a player with two colliders inside keeps the notice until both are
  // gone.
  if (std::find(inside_.begin(), inside_.end(), other) == inside_.end()) inside_.push_back(other);
  show();
}

void ZoneNotice::onTriggerLeave(const hd::Ref<hd::Collider>& other) {
  std::erase(inside_, other);
  show();
}

void ZoneNotice::onFrame() {
  const size_t before = inside_.size();
  std::erase_if(inside_, [](const hd::Ref<hd::Collider>& c) { return !c || !c->enabled() || !c->object().activeInHierarchy(); });
  if (inside_.size() != before) show();
}

void ZoneNotice::onDeactivate() {
  inside_.clear();
  if (Notice) Notice->setActive(false);
}

}  // namespace game
