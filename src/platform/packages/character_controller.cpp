#include "platform/packages/character_controller.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/animation/animation_animator.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/packages/virtual_input.h"
#include "platform/packages/third_person_camera.h"
#include "platform/physics/physics_system.h"

namespace hd {

namespace {
btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// `v` on the ground plane, of length 1; zero when it points straight up or down.
glm::vec3 flat(const glm::vec3& v) {
  const glm::vec3 f(v.x, 0.0f, v.z);
  const float n = glm::length(f);
  return n > 1e-4f ? f / n : glm::vec3(0.0f);
}

// Axes shorter than this count as let go (a resting stick reads a little off centre).
constexpr float kDeadZone = 0.01f;

// The first solid capsule on the object.
Ref<CapsuleCollider> solidCapsuleOf(const SceneObject& o) {
  for (auto& c : o.getComponents<CapsuleCollider>())
    if (!c->isTrigger) return c;
  return {};
}

// Bullet's kinematic character controller, with sweeps that allow no penetration: by default they let
// the capsule end up the world's allowed CCD penetration (4 cm) deep in the floor, which shows.
class Walker : public btKinematicCharacterController {
 public:
  using btKinematicCharacterController::btKinematicCharacterController;
  void updateAction(btCollisionWorld* world, btScalar seconds) override {
    btScalar& allowed = world->getDispatchInfo().m_allowedCcdPenetration;
    const btScalar saved = allowed;
    allowed = 0;
    btKinematicCharacterController::updateAction(world, seconds);
    allowed = saved;
  }
};
}  // namespace

// The character's part of the Bullet world: an upright capsule ghost and the controller that moves it.
// Characters collide with the level, kinematic stand-ins and rigid bodies, not with each other.
struct CharacterController::Presence {
  Presence(btDiscreteDynamicsWorld& w, float radius, float segment, float stepHeight, const glm::vec3& centre)
      : world(w), shape(radius, segment), controller(&ghost, &shape, stepHeight, btVector3(0, 1, 0)) {
    ghost.setCollisionShape(&shape);
    ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter |
                                 btBroadphaseProxy::KinematicFilter);
    world.addAction(&controller);
  }
  ~Presence() {
    world.removeAction(&controller);
    world.removeCollisionObject(&ghost);
  }
  Presence(const Presence&) = delete;
  Presence& operator=(const Presence&) = delete;

  btDiscreteDynamicsWorld& world;
  btCapsuleShape shape;
  btPairCachingGhostObject ghost;
  Walker controller;
};

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

bool CharacterController::onGround() const { return presence_ && presence_->controller.onGround(); }

// The physics system learns of moving objects from their colliders and bodies; a controller added to an
// object already in the world (or with no collider) announces itself.
void CharacterController::onCreate() {
  if (auto* input = engine().findSystem<VirtualInput>()) setMoveSource([input] { return input->playerMovement(); });
}

void CharacterController::onActivate() {
  if (PhysicsSystem* physics = physicsOf(engine())) physics->moverChanged(object());
}

void CharacterController::onDeactivate() { leaveWorld(); }
void CharacterController::onDestroy() { leaveWorld(); }

bool CharacterController::enterWorld() {
  PhysicsSystem* physics = physicsOf(engine());
  if (!physics) return false;
  capsule_ = solidCapsuleOf(object());
  if (!capsule_) {
    if (!reportedNoCapsule_)
      engine().log().error("CharacterController on '{}': the object has no solid CapsuleCollider; it stays where it is",
                           object().path());
    reportedNoCapsule_ = true;
    return false;
  }
  reportedNoCapsule_ = false;
  const WorldShape s = capsule_->worldShape();
  presence_ = std::make_unique<Presence>(physics->world(BulletAccess{}), s.radius, 2.0f * s.halfSegment, stepHeight, s.center);
  writtenPosition_ = object().transform().position();
  capsuleOffset_ = s.center - writtenPosition_;
  return true;
}

void CharacterController::leaveWorld() {
  presence_.reset();
  capsule_ = {};
}

void CharacterController::beforeWorldStep(double stepSeconds) {
  if (presence_ && !capsule_) leaveWorld();
  if (!presence_ && !enterWorld()) return;
  Presence& p = *presence_;
  Transform& t = object().transform();
  const float dt = static_cast<float>(stepSeconds);

  // Moved directly (placed at a spawn point, or its parent moved): the capsule jumps there and any
  // fall in progress ends.
  if (t.position() != writtenPosition_) {
    p.controller.warp(bt(capsule_->worldShape().center));
    p.controller.setLinearVelocity(btVector3(0, 0, 0));
    writtenPosition_ = t.position();
  }

  glm::vec2 axes(0.0f);
  if (isActiveAndEnabled()) {
    axes = moveInput_;
    if (moveSource_) {
      const MovementAxes m = moveSource_();
      axes = {m.horizontal, m.vertical};
    }
  }
  float amount = std::min(1.0f, glm::length(axes));
  if (!(amount >= kDeadZone)) amount = 0.0f;  // also catches NaN
  if (amount == 0.0f) heading_.headingFor({0.0f, 0.0f}, 0.0f, 0.0);  // let go
  glm::vec3 direction(0.0f);
  float speed = 0.0f;
  float pace = 0.0f;
  if (amount > 0.0f) {
    direction = worldMove(axes);
    if (amount <= 0.5f) {
      speed = walkSpeed * amount / 0.5f;
      pace = 0.5f;
    } else {
      speed = walkSpeed + (runSpeed - walkSpeed) * (amount - 0.5f) / 0.5f;
      pace = 1.0f;
    }
    turnToward(direction, dt);
  }
  writePace(pace);

  capsuleOffset_ = capsule_->worldShape().center - t.position();
  p.controller.setWalkDirection(bt(direction * (speed * dt)));
  p.controller.setStepHeight(stepHeight);
  p.controller.setMaxSlope(glm::radians(maxSlope));
  p.controller.setGravity(useGravity ? p.world.getGravity() : btVector3(0, 0, 0));
}

void CharacterController::afterWorldStep() {
  if (!presence_) return;
  Transform& t = object().transform();
  t.setPosition(gl(presence_->ghost.getWorldTransform().getOrigin()) - capsuleOffset_);
  writtenPosition_ = t.position();
}

glm::vec3 CharacterController::worldMove(glm::vec2 axes) {
  glm::vec3 forward(0.0f);
  for (auto& camera : engine().findComponents<ThirdPersonCamera>())
    if (camera->enabled() && camera->target.get() == &object()) {
      // A rig waiting to be put in its place (just switched on, or the character just put at a spawn
      // point) will stand behind the character's facing: the axes are taken in that, anew.
      const OrbitRig& rig = camera->rig();
      const glm::vec3 seen = flat(rig.placed() ? camera->object().transform().forward() : object().transform().forward());
      if (seen == glm::vec3(0.0f)) break;
      if (!rig.placed() || rig.placements() != placementsSeen_) heading_.headingFor({0.0f, 0.0f}, 0.0f, 0.0);
      placementsSeen_ = rig.placed() ? rig.placements() : -1;
      forward = headingVector(heading_.headingFor(axes, headingOf(seen), rig.playerTurn()));
      break;
    }
  if (forward == glm::vec3(0.0f)) forward = flat(object().transform().forward());
  if (forward == glm::vec3(0.0f)) forward = glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right(forward.z, 0.0f, -forward.x);
  return glm::normalize(right * axes.x + forward * axes.y);
}

void CharacterController::turnToward(const glm::vec3& direction, float seconds) {
  Transform& t = object().transform();
  const glm::vec3 facing = flat(t.forward());
  const float current = facing == glm::vec3(0.0f) ? 0.0f : std::atan2(facing.x, facing.z);
  float turn = std::atan2(direction.x, direction.z) - current;
  turn = std::remainder(turn, glm::two_pi<float>());  // the short way round, in [-pi, pi]
  const float most = glm::radians(std::max(0.0f, turnSpeed)) * seconds;
  turn = std::clamp(turn, -most, most);
  if (turn != 0.0f) t.setRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void CharacterController::writePace(float pace) {
  pace_ = pace;
  Ref<Animator> animator = object().getComponent<Animator>();
  if (!animator) return;
  const AnimatorController* controller = animator->controller();
  const AnimatorParameter* speed = controller ? controller->find("Speed") : nullptr;
  if (speed && speed->kind == ParameterKind::Float) animator->setFloat("Speed", pace);
}

void registerCharacterTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<CharacterController>("CharacterController")
      .field("walkSpeed", &CharacterController::walkSpeed)
      .field("runSpeed", &CharacterController::runSpeed)
      .field("turnSpeed", &CharacterController::turnSpeed)
      .field("stepHeight", &CharacterController::stepHeight)
      .field("maxSlope", &CharacterController::maxSlope)
      .field("useGravity", &CharacterController::useGravity);
  r.add<ThirdPersonCamera>("ThirdPersonCamera")
      .field("target", &ThirdPersonCamera::target)
      .field("distance", &ThirdPersonCamera::distance)
      .field("height", &ThirdPersonCamera::height)
      .field("lookHeight", &ThirdPersonCamera::lookHeight)
      .field("smoothing", &ThirdPersonCamera::smoothing);
}

}  // namespace hd
