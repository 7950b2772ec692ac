// The key to the Bullet objects behind the physics system (its dynamics world, a rigid body's Bullet
// body). Only the engine's controllers that drive Bullet themselves can make one; everything else,
// game code included, uses the physics system's and the components' own interfaces.
#pragma once

namespace hd {

class CarController;
class CharacterController;

class BulletAccess {
  friend class CarController;        // a raycast vehicle on the car's body, in the world
  friend class CharacterController;  // its own ghost object in the world
  BulletAccess() = default;
};

}  // namespace hd
