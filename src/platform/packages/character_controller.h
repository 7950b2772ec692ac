// The third-person character package's controller: walks its character over the level on Bullet's
// kinematic character controller, a capsule that slides along walls, climbs steps, walks up slopes
// no steeper than its limit and falls under gravity. The movement axes are taken relative to the
// heading of the ThirdPersonCamera that follows the character as it stood when they were pushed
// (move_heading.h), else to the character's own facing;
// the character turns to face where it goes and writes its pace to the animation parameter "Speed".
// Its type is how the game recognises the on-foot character.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/packages/input_device.h"
#include "platform/packages/move_heading.h"
#include "platform/physics/physics_mover.h"
#include "platform/core/ref.h"

namespace hd {

class CapsuleCollider;

class CharacterController : public Component, public PhysicsMover {
 public:
  CharacterController();
  ~CharacterController() override;

  /// Ground speed at walking pace (axes pushed half way), world units per second; slower below.
  float walkSpeed = 2.0f;
  /// Ground speed with the axes pushed all the way, world units per second.
  float runSpeed = 5.0f;
  /// How fast the character turns to face its movement, degrees per second.
  float turnSpeed = 540.0f;
  /// The highest ledge it walks up, world units.
  float stepHeight = 0.35f;
  /// The steepest slope it walks up, degrees from level.
  float maxSlope = 45.0f;
  /// Falls under the physics world's gravity.
  bool useGravity = true;

  /// The movement axes for the coming physics steps: x to the right, y forward, each -1 to 1 (a longer
  /// vector counts as length 1). Ignored while a source is set.
  void setMoveInput(glm::vec2 axes) { moveInput_ = axes; }
  /// Reads the movement axes (horizontal to the right, vertical forward) from `source` at every
  /// physics step, such as VirtualInput::movement (the default in an engine that has one); an empty
  /// function goes back to setMoveInput.
  void setMoveSource(std::function<MovementAxes()> source) { moveSource_ = std::move(source); }

  /// The pace of the last physics step: 0 standing, 0.5 walking, 1 running; also written to the
  /// "Speed" float parameter of an Animator on the object whose controller declares it.
  float pace() const { return pace_; }
  /// Stood on the ground after the last physics step.
  bool onGround() const;

  /// Takes its axes from the engine's virtual input when the engine has one.
  void onCreate() override;
  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

  // PhysicsMover
  bool ownsBulletPresence() const override { return true; }
  void beforeWorldStep(double stepSeconds) override;
  void afterWorldStep() override;

 private:
  struct Presence;
  /// Puts the capsule into the physics world where the object stands; false when it cannot.
  bool enterWorld();
  void leaveWorld();
  /// This step's axes, in the world: the direction of the move.
  glm::vec3 worldMove(glm::vec2 axes);
  void turnToward(const glm::vec3& direction, float seconds);
  void writePace(float pace);

  std::unique_ptr<Presence> presence_;
  Ref<CapsuleCollider> capsule_;  // the shape the presence was made from
  glm::vec2 moveInput_{0.0f};
  MoveHeading heading_;
  int placementsSeen_ = -1;  // the follow rig's placements() when heading_ was last used
  std::function<MovementAxes()> moveSource_;
  glm::vec3 writtenPosition_{0.0f};  // where afterWorldStep last put the object
  glm::vec3 capsuleOffset_{0.0f};    // capsule centre minus object origin, in the world
  float pace_ = 0.0f;
  bool reportedNoCapsule_ = false;
};

/// Registers the third-person character package's components (CharacterController, ThirdPersonCamera)
/// and their scene fields with the type registry (registerPlatformTypes calls it).
void registerCharacterTypes();

}  // namespace hd
