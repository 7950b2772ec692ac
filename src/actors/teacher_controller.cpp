/*
 * Steers a navigation agent along waypoints and, while isPlayer is set, after the player. Two
 * paths feed the agent: trigger contacts ask the waypoint for the next destination, and the frame
 * update sets the speed and, in a chase, the destination too. onCreate has to run first, because
 * it fills navAgent and P1, which the other methods use unchecked.
 */
#include "actors/teacher_controller.h"

#include "actors/next_destination.h"
#include "platform/animation/animation_animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/text/number_format.h"

namespace game {

void TeacherController::onCreate() {
  P1 = engine().findWithTag("Path");
  AnimPlayer = object().getComponent<hd::Animator>();
  navAgent = object().getComponent<hd::NavAgent>();
  navAgent->stoppingDistance = stoppingDistance;
  // The first request uses up P1's first answer, so the first arrival at P1 sends it to P1's prevPoint.
  navAgent->setDestination(P1->getComponent<NextDestination>()->GetDestination()->transform().position());
  Player = engine().findWithTag(target_Tags);
}

void TeacherController::onStart() {
  // Replaces the destination given in onCreate, so the walk begins towards P1 itself.
  navAgent->setDestination(P1->transform().position());
  navAgent->speed = walkSpeed;
}

void TeacherController::onFrame() {
  if (isPlayer) {
    // A watcher that sees a target before its Player is found waits for the search below.
    if (Player) chase();
  } else {
    // Written every frame, so walking pace returns by itself once isPlayer is cleared.
    navAgent->speed = walkSpeed;
  }
  if (!Player) Player = engine().findWithTag(target_Tags);
}

void TeacherController::chase() {
  const float d = glm::distance(Player->transform().position(), object().transform().position());
  engine().log().info("distance : " + hd::formatFloat(d));
  if (d <= stoppingDistance) {
    AnimPlayer->setBool("Angry", true);
    navAgent->speed = 0.0f;
  } else {
    navAgent->speed = runSpeed;
  }
  navAgent->setDestination(Player->transform().position());
  // Over sets the flag tested here, which keeps the following chase frames from starting it again.
  if (!isPlayerCaught) startSequence(Over(), "Over");
}

hd::Sequence TeacherController::Over() {
  isPlayerCaught = true;
  AnimPlayer->setBool("Angry", true);
  co_await hd::waitSeconds(0.5);
}

void TeacherController::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  hd::SceneObject& o = other->object();
  if (hd::Ref<NextDestination> waypoint = o.getComponent<NextDestination>()) {
    // Asked once and kept for the log line too: each call advances the waypoint's alternation, so
    // a second call could name the other point.
    const glm::vec3 next = waypoint->GetDestination()->transform().position();
    navAgent->setDestination(next);
    engine().log().info("Destination : " + hd::formatVec3(next));
  }
  if (o.tag() == target_Tags) {
    engine().log().info("Level failed");
    navAgent->speed = runSpeed;
    DoActionOnTargetTigger.invoke();
  }
}

}  // namespace game
