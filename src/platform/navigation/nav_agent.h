// A navigation agent: walks its object over the scene's navigation mesh toward a destination at step 8
// of the frame (NavigationSystem), accelerating up to its speed, braking to stop within its stopping
// distance, and turning its object about the vertical axis toward where it goes. The agent, not the
// transform, owns its position while it is on a mesh. Rules: docs/engine.md, "Navigation".
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/physics_mover.h"

namespace hd {

class NavigationSystem;

class NavAgent : public Component, public PhysicsMover {
 public:
  /// Top speed, units per second. 0 stops the agent at once: its velocity reads 0 and it stays where it
  /// is, keeping its destination for when the speed is raised again.
  float speed = 3.5f;
  /// How fast the object turns toward the agent's velocity, degrees per second.
  float angularSpeed = 120.0f;
  /// Units per second squared, for speeding up and for braking.
  float acceleration = 8.0f;
  /// The agent stops once its destination is this close along its path, in units.
  float stoppingDistance = 0.0f;
  /// Keeps agents apart; the mesh itself keeps NavMeshSettings::agentRadius from walls.
  float radius = 0.5f;
  /// Units; agents further apart than this vertically (on different floors) do not meet.
  float height = 2.0f;

  /// Heads for the mesh point nearest `target`, replacing any destination it had. Without a mesh the
  /// destination is kept and taken up when the agent gets onto one.
  void setDestination(const glm::vec3& target);
  /// The point the agent heads for (or reached): the mesh point nearest what was asked once it is on a
  /// mesh, what was asked before that; its own position when no destination was ever set.
  glm::vec3 destination() const;
  /// Distance left along its path while it travels (straight-line while the path is being found);
  /// after it stopped, the straight-line distance to its destination; 0 with no destination.
  float remainingDistance() const;
  /// World velocity, units per second; 0 off the mesh and at speed 0.
  glm::vec3 velocity() const;
  /// Puts the agent and its object at the mesh point nearest `position` at once, at rest; a trip in
  /// progress goes on from there. Off any mesh (none, or the agent disabled) it only moves the object
  /// and returns false.
  bool warp(const glm::vec3& position);
  /// True while the agent stands on a navigation mesh (it is active, enabled and the scene has one).
  bool isOnMesh() const { return crowdIndex_ >= 0; }

  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system() const;

  int crowdIndex_ = -1;            // slot in the system's crowd, -1 off the mesh
  glm::vec3 lastWritten_{0.0f};    // world position last put on the object; a difference is a direct move
  glm::vec3 requested_{0.0f};      // the destination as asked
  glm::vec3 target_{0.0f};         // where it heads: the nearest mesh point to requested_ once resolved
  bool hasDestination_ = false;
  bool travelling_ = false;        // a destination not yet reached
};

}  // namespace hd
