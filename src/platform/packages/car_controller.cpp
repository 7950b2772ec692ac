#include "platform/packages/car_controller.h"
#include "platform/packages/steering_wheel.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace hd {

namespace {
constexpr float kMsToKmh = 3.6f;
// Speeds below this read as standing still: a body at rest on its springs never quite settles.
constexpr float kRestKmh = 0.05f;
constexpr int kWheels = 4;  // front left, front right, rear left, rear right

// The wheels' rays: everything solid but the car's own body and characters' capsules. The level's
// static geometry is made of plain collision objects, which the vehicle treats as the fixed body
// (its friction code needs a rigid body on the far side of a contact).
class GroundRaycaster : public btVehicleRaycaster {
 public:
  GroundRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
      Closest(const btVector3& a, const btVector3& b, const btCollisionObject& self)
          : ClosestRayResultCallback(a, b), self(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &self || !o->hasContactResponse() || btGhostObject::upcast(o)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject& self;
    };
    Closest hit(from, to, chassis_);
    world_.rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    result.m_distFraction = hit.m_closestHitFraction;
    if (const btRigidBody* body = btRigidBody::upcast(hit.m_collisionObject)) return const_cast<btRigidBody*>(body);
    return &btTypedConstraint::getFixedBody();
  }

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};
}  // namespace

// The vehicle action on the body's Bullet rigid body, in the world while the car can be driven.
struct CarController::Vehicle {
  Vehicle(btDiscreteDynamicsWorld& w, btRigidBody& chassis)
      : world(w), raycaster(w, chassis), vehicle(btRaycastVehicle::btVehicleTuning(), &chassis, &raycaster) {
    vehicle.setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
    for (int i = 0; i < kWheels; ++i)
      vehicle.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.3f,
                       btRaycastVehicle::btVehicleTuning(), i < 2);
    world.addAction(&vehicle);
  }
  ~Vehicle() { world.removeAction(&vehicle); }
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  btDiscreteDynamicsWorld& world;
  GroundRaycaster raycaster;
  btRaycastVehicle vehicle;
};

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::setDriveInput(float throttle, float steer) {
  throttle_ = throttle;
  steer_ = steer;
}

void CarController::startEngine() {
  if (engineOn_) return;
  engineOn_ = true;
  startsAtNs_ = engine().time().gameTimeNs + secondsToNs(std::max(0.0f, startupDelay));
}

void CarController::killEngine() { engineOn_ = false; }

bool CarController::engineRunning() const { return engineOn_ && engine().time().gameTimeNs >= startsAtNs_; }

bool CarController::engineStarting() const { return engineOn_ && engine().time().gameTimeNs < startsAtNs_; }

// The physics system learns of moving objects from their colliders and bodies; a controller added to an
// object already in the world (or with no collider) announces itself.
void CarController::onCreate() {
  if (auto* input = engine().findSystem<VirtualInput>()) setDriveSource([input] { return input->playerDrive(); });
}

void CarController::onActivate() {
  if (PhysicsSystem* physics = physicsOf(engine())) physics->moverChanged(object());
}

void CarController::onDeactivate() { leaveWorld(); }
void CarController::onDestroy() { leaveWorld(); }

void CarController::leaveWorld() {
  vehicle_.reset();
  speedKmh_ = 0.0f;
  steerAngle_ = 0.0f;
}

void CarController::beforeWorldStep(double stepSeconds) {
  PhysicsSystem* physics = physicsOf(engine());
  Ref<RigidBody> body = object().getComponent<RigidBody>();
  btRigidBody* chassis = body ? body->bulletBody(BulletAccess{}) : nullptr;
  // The body is rebuilt when its shape or kinematic flag changes; the vehicle follows the body it has now.
  const bool drivable = physics && chassis && !body->isKinematic && !chassis->isStaticOrKinematicObject();
  if (vehicle_ && (!drivable || vehicle_->vehicle.getRigidBody() != chassis)) leaveWorld();
  if (!drivable) return;
  if (!vehicle_) vehicle_ = std::make_unique<Vehicle>(physics->world(BulletAccess{}), *chassis);
  chassis->setActivationState(DISABLE_DEACTIVATION);  // a parked car must still answer the throttle
  chassis->setFriction(std::max(0.0f, bodyFriction));
  tuneWheels();
  stepSeconds_ = stepSeconds;
  drive(static_cast<float>(stepSeconds));
}

void CarController::afterWorldStep() {
  if (!vehicle_) return;
  const btVector3 v = vehicle_->vehicle.getRigidBody()->getLinearVelocity();
  const float kmh = std::sqrt(v.x() * v.x() + v.z() * v.z()) * kMsToKmh;
  speedKmh_ = kmh < kRestKmh ? 0.0f : kmh;
  if (speedKmh_ > 0.0f)
    distanceRolled_ += static_cast<float>(v.dot(vehicle_->vehicle.getForwardVector()) * stepSeconds_);
}

void CarController::tuneWheels() {
  btRaycastVehicle& car = vehicle_->vehicle;
  const float halfBase = wheelBase * 0.5f;
  const float halfTrack = track * 0.5f;
  const btVector3 places[kWheels] = {{-halfTrack, connectionHeight, halfBase},
                                     {halfTrack, connectionHeight, halfBase},
                                     {-halfTrack, connectionHeight, -halfBase},
                                     {halfTrack, connectionHeight, -halfBase}};
  const btScalar mass = 1.0f / std::max(car.getRigidBody()->getInvMass(), btScalar(1e-6));
  const btScalar gravity = vehicle_->world.getGravity().length();
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& w = car.getWheelInfo(i);
    w.m_chassisConnectionPointCS = places[i];
    w.m_wheelsRadius = wheelRadius;
    w.m_suspensionRestLength1 = suspensionRestLength;
    w.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    w.m_suspensionStiffness = suspensionStiffness;
    w.m_wheelsDampingRelaxation = suspensionDamping;
    w.m_wheelsDampingCompression = suspensionCompression;
    w.m_frictionSlip = frictionSlip;
    w.m_rollInfluence = rollInfluence;
    // Bullet's default cap (6000 N) would let a car's weight bottom out the springs.
    w.m_maxSuspensionForce = 4.0f * mass * std::max(gravity, btScalar(1));
  }
}

void CarController::drive(float seconds) {
  btRaycastVehicle& car = vehicle_->vehicle;
  float throttle = throttle_;
  float steer = steer_;
  if (!isActiveAndEnabled()) {
    throttle = 0.0f;
    steer = 0.0f;
  } else if (driveSource_) {
    const DriveAxes axes = driveSource_();
    throttle = axes.throttle;
    steer = axes.steering;
  }
  throttle = std::isfinite(throttle) ? std::clamp(throttle, -1.0f, 1.0f) : 0.0f;
  steer = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;

  // Signed speed along the car's forward axis, km/h.
  const float forwardKmh = car.getRigidBody()->getLinearVelocity().dot(car.getForwardVector()) * kMsToKmh;
  float pull = 0.0f;
  float brake = coastBrake;
  if (!engineRunning()) {
    brake = maxBrake;
  } else if (throttle != 0.0f) {
    // Against the direction of travel the pedal brakes until the car (almost) stands, then drives.
    const bool against = throttle * forwardKmh < -1.0f;
    if (against) {
      brake = maxBrake * std::abs(throttle);
    } else {
      brake = 0.0f;
      if (std::abs(forwardKmh) < topSpeedKmh) pull = maxMotorForce * throttle;
    }
  }
  steerAngle_ = steer * maxSteerAngle;
  const float steering = glm::radians(steerAngle_);  // Bullet turns a positive angle to the right here
  for (int i = 0; i < kWheels; ++i) {
    const bool front = i < 2;
    car.applyEngineForce(front ? pull * 0.5f : 0.0f, i);
    car.setBrake(brake * seconds, i);  // Bullet takes the brake as the most impulse per step
    car.setSteeringValue(front ? steering : 0.0f, i);
  }
}

void registerCarTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<CarController>("CarController")
      .field("wheelBase", &CarController::wheelBase)
      .field("track", &CarController::track)
      .field("wheelRadius", &CarController::wheelRadius)
      .field("connectionHeight", &CarController::connectionHeight)
      .field("suspensionRestLength", &CarController::suspensionRestLength)
      .field("suspensionStiffness", &CarController::suspensionStiffness)
      .field("suspensionDamping", &CarController::suspensionDamping)
      .field("suspensionCompression", &CarController::suspensionCompression)
      .field("frictionSlip", &CarController::frictionSlip)
      .field("rollInfluence", &CarController::rollInfluence)
      .field("bodyFriction", &CarController::bodyFriction)
      .field("maxMotorForce", &CarController::maxMotorForce)
      .field("maxBrake", &CarController::maxBrake)
      .field("coastBrake", &CarController::coastBrake)
      .field("maxSteerAngle", &CarController::maxSteerAngle)
      .field("topSpeedKmh", &CarController::topSpeedKmh)
      .field("startupDelay", &CarController::startupDelay)
      .operation("StartEngine", &CarController::startEngine)
      .operation("KillEngine", &CarController::killEngine);
  r.add<CarCamera>("CarCamera")
      .field("playerCar", &CarCamera::playerCar)
      .field("distance", &CarCamera::distance)
      .field("height", &CarCamera::height)
      .field("lookHeight", &CarCamera::lookHeight)
      .field("smoothing", &CarCamera::smoothing);
  r.add<SteeringWheel>("SteeringWheel").field("ratio", &SteeringWheel::ratio);
}

}  // namespace hd
