// The car physics package's controller: drives the object's rigid body as a Bullet raycast vehicle on
// four wheels, the front pair steering and pulling. The engine is started (it runs once a start-up
// delay of game time has passed) and killed (off at once, brakes on); throttle and steering come from
// setDriveInput or a drive source. A kinematic body (a parked car) is not driven. Speeds read in km/h.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/packages/input_device.h"
#include "platform/physics/physics_mover.h"

namespace hd {

class CarController : public Component, public PhysicsMover {
 public:
  CarController();
  ~CarController() override;

  // Wheels, in the object's space: its origin on the ground below the middle of the car, +z forward.
  /// Distance between the front and rear axles, world units.
  float wheelBase = 2.6f;
  /// Distance between the left and right wheel centres, world units.
  float track = 1.55f;
  float wheelRadius = 0.33f;
  /// Height above the origin where each suspension is fixed to the body, world units.
  float connectionHeight = 0.5f;
  /// Length of an unloaded suspension, world units.
  float suspensionRestLength = 0.3f;
  /// Spring and damper rates per unit of the body's mass (Bullet's vehicle tuning).
  float suspensionStiffness = 20.0f;
  float suspensionDamping = 2.3f;
  float suspensionCompression = 4.4f;
  /// Tyre grip: the most a wheel pushes along the ground, as a multiple of its load.
  float frictionSlip = 2.0f;
  /// How much cornering forces roll the body: 0 none, 1 fully.
  float rollInfluence = 0.1f;
  /// Friction of the car's body where it meets walls, posts and other cars (not the tyres' grip, which
  /// the wheels' rays give): 0.5 is the physics' usual; near 0 a car meeting a wall at an angle slides
  /// along it instead of sticking to it.
  float bodyFriction = 0.5f;

  // Driving. Forces in newtons, for a body of a car's mass (RigidBody.mass about 1200).
  /// Pull of the engine at full throttle, shared by the front wheels.
  float maxMotorForce = 4000.0f;
  /// Braking force of each wheel at full brake, and while the engine is off.
  float maxBrake = 1500.0f;
  /// Braking force of each wheel with no throttle (rolling resistance and engine braking).
  float coastBrake = 60.0f;
  /// Steering angle of the front wheels at full lock, degrees.
  float maxSteerAngle = 30.0f;
  /// The engine stops pulling above this speed, km/h.
  float topSpeedKmh = 140.0f;
  /// Seconds of game time between startEngine() and the engine running.
  float startupDelay = 1.0f;

  /// Throttle and steering for the coming physics steps, each -1 to 1: throttle forward positive
  /// (backward brakes, then reverses), steering to the right positive. Ignored while a source is set.
  void setDriveInput(float throttle, float steer);
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  /// Reads throttle and steering from `source` at every physics step, such as VirtualInput::drive (the
  /// default in an engine that has one); an empty function goes back to setDriveInput.
  void setDriveSource(std::function<DriveAxes()> source) { driveSource_ = std::move(source); }

  /// Starts the engine: it runs once startupDelay seconds of game time have passed. Nothing happens
  /// while it runs or is starting already.
  void startEngine();
  /// Stops the engine at once (a pending start too): no pull, brakes on.
  void killEngine();
  bool engineRunning() const;
  /// The engine was started and is not running yet.
  bool engineStarting() const;

  /// The car's speed over the ground at the last physics step, km/h, never negative; 0 at rest
  /// (below 0.05 km/h), while kinematic and outside the physics world.
  float speedKmh() const { return speedKmh_; }
  /// Metres the car has rolled along its own forward axis while its body is dynamic in the physics
  /// world (driven or coasting), summed over physics steps (backing up counts down); what a renderer
  /// turns the wheels by. Kept while the car is parked.
  float distanceRolled() const { return distanceRolled_; }
  /// The front wheels' steering angle at the last physics step, degrees, positive to the right; 0 while
  /// the car is not driven.
  float steerAngle() const { return steerAngle_; }

  /// Takes its axes from the engine's virtual input when the engine has one.
  void onCreate() override;
  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

  // PhysicsMover
  void beforeWorldStep(double stepSeconds) override;
  void afterWorldStep() override;

 private:
  struct Vehicle;
  void leaveWorld();
  /// Brings the wheels up to the fields.
  void tuneWheels();
  /// Engine force, brakes and steering for this step's input.
  void drive(float seconds);

  std::unique_ptr<Vehicle> vehicle_;
  std::function<DriveAxes()> driveSource_;
  float throttle_ = 0.0f;
  float steer_ = 0.0f;
  bool engineOn_ = false;   // started and not killed since
  int64_t startsAtNs_ = 0;  // game time from which it runs
  float speedKmh_ = 0.0f;
  float distanceRolled_ = 0.0f;
  float steerAngle_ = 0.0f;
  double stepSeconds_ = 0.0;  // the length of the step in progress
};

/// Registers the car physics package's components (CarController, CarCamera) and their scene fields
/// with the type registry (registerPlatformTypes calls it).
void registerCarTypes();

}  // namespace hd
