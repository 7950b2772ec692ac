// A waypoint of a watcher's route: answers "where next" by alternating between the following and the
// preceding point, until a chasing watcher has passed it; from then on it sends every watcher that
// asks to where that watcher stands.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/view/debug_drawn.h"

namespace hd {
class Collider;
}

namespace game {

class NextDestination : public hd::Component, public hd::DebugDrawn {
 public:
  /// The following point of the route (its transform).
  hd::ObjectRef nextPoint;
  /// The preceding point of the route (its transform).
  hd::ObjectRef prevPoint;

  /// The point a watcher arriving here heads for next; advances the alternation: the first answer is
  /// nextPoint, the second prevPoint, and so on. Once a chasing watcher has passed, that watcher.
  hd::ObjectRef GetDestination();

  /// A watcher that is chasing the player turns this waypoint to its target mode.
  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;

  /// For tests and the debug view: whether a chasing watcher has passed.
  bool passedByChase() const { return target; }

  /// The route's leg to nextPoint; red once a chase has passed.
  void drawDebug(std::vector<hd::DebugLine>& out) const override;

 private:
  int direction = 0;              // 0: the next request gets nextPoint; 1: prevPoint
  bool target = false;            // a chasing watcher has passed
  hd::ObjectRef playerPosition;   // that watcher
};

}  // namespace game
