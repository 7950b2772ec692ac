// A traffic car: drives its route of points (each a trigger tagged "Path") over and over by giving its
// navigation agent a destination and a speed, and stands still while the player is in front of it (a
// solid collider of the player's inside the car's own trigger volume, its stop sensor) or touching it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/view/debug_drawn.h"

namespace hd {
class Collider;
class NavAgent;
}  // namespace hd

namespace game {

class NavMeshVehicle : public hd::Component, public hd::DebugDrawn {
 public:
  /// Driving speed, world units per second.
  float speed = 3.0f;
  /// The route's points in driving order. The last one only marks the end of the route: reaching the
  /// one before it puts the car back on the first.
  std::vector<hd::ObjectRef> path;
  /// The index in `path` of the point the car heads for.
  int currentIndex = 0;
  /// The point the car starts on.
  int startIndex = 0;
  /// Held still because of the player.
  bool Stop = false;
  /// Advances along the route; when false it stays on its current point.
  bool goForward = true;
  /// The route is a closed loop (its last driven point short of its first): at the route's end the
  /// car drives on to the first point, whose trigger moves it on again, instead of being put there at
  /// once, which would show as a jump of the distance between them and the reach of its sensor.
  bool loop = false;

  /// Puts the car on its start point.
  void onCreate() override;
  /// Heads for the point it stands on.
  void onStart() override;
  /// Holds or releases the car as the player's bodies in front of it or touching it come and go; the
  /// agent's speed: 0 while held, else `speed`.
  void onFrame() override;
  /// Forgets the player's bodies (the physics forgets their pairs with a switched-off car).
  void onDeactivate() override;
  /// A "Path" point moves it on along the route (not the one it has just moved on from, met again);
  /// the player holds it.
  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;
  void onTriggerLeave(const hd::Ref<hd::Collider>& other) override;
  void onContactBegin(const hd::Ref<hd::Collider>& other) override;
  void onContactEnd(const hd::Ref<hd::Collider>& other) override;

  /// The route through its points, and a line to the point it heads for (red while held).
  void drawDebug(std::vector<hd::DebugLine>& out) const override;

 private:
  /// A player's body that met the car's trigger volume (a pair the physics reported: its own or the
  /// car's trigger overlapping the other) or touches the car.
  struct Holder {
    hd::ObjectRef body;
    bool pairedWithSensor = false;
    bool touching = false;
  };

  Holder& holder(const hd::Ref<hd::Collider>& other);
  void dropIdle();
  /// A holder, switched on, touches the car or has a solid collider inside one of the car's triggers.
  bool heldByPlayer() const;
  /// The route has a point at `index`; otherwise one error line (once) and false.
  bool hasPoint(int index);
  void headFor(int index);

  hd::Ref<hd::NavAgent> car;
  /// The "Path" point whose trigger last moved the car on.
  hd::ObjectRef passedPoint_;
  std::vector<Holder> holders_;
  /// What heldByPlayer() said last frame: `Stop` follows its changes, so a value other code writes
  /// stands until the player's hold changes.
  bool wasHeld_ = false;
  bool reportedRoute_ = false;
};

}  // namespace game
