// A small world for the characters, AI and vehicles, built in code: physics, a navigation mesh over a
// floor, the virtual input and animation, with helpers for boxes, trigger points and a watcher on a
// route. Objects that carry game behaviours are built switched off and activated once their fields
// are set, as a scene load does (creation hooks read the fields).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine_fixture.h"
#include "actors/agent_sight.h"
#include "actors/next_destination.h"
#include "actors/teacher_controller.h"
#include "core/game_statics.h"
#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_system.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace actorstest {

constexpr int kTargetLayer = 3;
constexpr int kWallLayer = 4;

struct ActorWorld : hdtest::TestEngine {
  hd::NavigationSystem* nav = nullptr;
  hd::VirtualInput* input = nullptr;

  ActorWorld() {
    game::resetGameStatics();
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    nav = static_cast<hd::NavigationSystem*>(&engine.addSystem(std::make_unique<hd::NavigationSystem>(engine)));
    input = static_cast<hd::VirtualInput*>(&engine.addSystem(std::make_unique<hd::VirtualInput>(engine)));
    auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
    animation.library().add({"character", {{"Speed", hd::ParameterKind::Float}, {"Angry", hd::ParameterKind::Bool}}});
  }
  ~ActorWorld() { game::resetGameStatics(); }

  /// A box collider of `size` centred at `at`; a trigger when asked.
  hd::SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 0, bool trigger = false,
                       hd::SceneObject* parent = nullptr) {
    hd::SceneObject& o = *engine.createObject(name, parent);
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto c = o.addComponent<hd::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  /// A floor whose top is y = 0, `half` units from the middle to each edge, and its navigation mesh.
  void floor(float half = 20.0f) {
    box("Floor", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    nav->rebuild();
  }
  /// A trigger point tagged "Path" standing on the floor.
  hd::SceneObject& point(const std::string& name, glm::vec3 at, float size = 2.0f) {
    hd::SceneObject& p = box(name, at + glm::vec3(0, 1, 0), {size, 2, size}, 0, true);
    p.setTag("Path");
    return p;
  }
  /// A kinematic sphere tagged "Player" on the target layer (a moving object for the sensor pass).
  hd::SceneObject& player(glm::vec3 at) {
    hd::SceneObject& p = *engine.createObject("Player");
    p.setTag("Player");
    p.setLayer(kTargetLayer);
    p.transform().setPosition(at);
    p.addComponent<hd::SphereCollider>()->radius = 0.4f;
    p.addComponent<hd::RigidBody>()->isKinematic = true;
    return p;
  }
  /// A ring of waypoints: each one's nextPoint is the following one, its prevPoint the one before.
  std::vector<hd::SceneObject*> ring(const std::vector<glm::vec3>& at) {
    std::vector<hd::SceneObject*> points;
    for (size_t i = 0; i < at.size(); ++i) points.push_back(&point(std::string(1, char('A' + i)), at[i]));
    for (size_t i = 0; i < at.size(); ++i) {
      auto w = points[i]->addComponent<game::NextDestination>();
      w->nextPoint = points[(i + 1) % at.size()]->ref();
      w->prevPoint = points[(i + at.size() - 1) % at.size()]->ref();
    }
    return points;
  }
  /// A watcher facing +z at `at`, chasing "Player": a trigger sphere, an agent, an animator, the
  /// controller and (with `sight`) a sight sensor seeing the target layer behind walls of the wall layer.
  hd::Ref<game::TeacherController> watcher(glm::vec3 at, bool sight = false, float walkSpeed = 2.5f) {
    hd::ObjectRef o = engine.createObject("Teacher");
    o->setActive(false);
    o->transform().setPosition(at);
    auto trigger = o->addComponent<hd::SphereCollider>();
    trigger->radius = 0.6f;
    trigger->isTrigger = true;
    o->addComponent<hd::NavAgent>();
    o->addComponent<hd::Animator>()->setControllerName("character");
    auto t = o->addComponent<game::TeacherController>();
    t->target_Tags = "Player";
    t->walkSpeed = walkSpeed;
    if (sight) {
      auto s = o->addComponent<game::AgentSight>();
      s->viewRadius = 10.0f;
      s->viewAngle = 90.0f;
      s->targetMask = 1 << kTargetLayer;
      s->obstacleMask = 1 << kWallLayer;
    }
    o->setActive(true);
    return t;
  }

  std::vector<std::string> linesWith(const std::string& text) const {
    std::vector<std::string> out;
    for (auto& l : logSink->lines())
      if (l.text.find(text) != std::string::npos) out.push_back(l.text);
    return out;
  }
};

}  // namespace actorstest
