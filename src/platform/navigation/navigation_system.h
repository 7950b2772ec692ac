// Navigation: the scene's navigation mesh (built from its walkable static geometry on the loading
// thread, or on demand from the engine's objects) and the crowd that moves every NavAgent over it at
// step 8 of the frame, on game time. Rules: docs/engine.md, "Navigation".
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "platform/core/engine_system.h"
#include "platform/navigation/nav_mesh.h"

namespace hd {

class Engine;
class NavAgent;

class NavigationSystem : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine, NavMeshSettings settings = {});
  ~NavigationSystem() override;

  /// The mesh agents walk on; null when the scene has nothing walkable.
  const NavMesh* mesh() const;
  /// Main thread: builds the mesh again from the engine's objects as they are now (scenes made in
  /// code, geometry that changed) and puts every agent on it where it stands, keeping destinations.
  /// A failed build writes an error line and leaves no mesh.
  void rebuild();
  /// The mesh point nearest `point`, or nothing without a mesh.
  std::optional<glm::vec3> nearestPoint(const glm::vec3& point) const;

  // EngineSystem
  void advance() override;
  void prepareScene(SceneBuild& build) override;
  void sceneAdopted(SceneBuild& build) override;

  struct Impl;

 private:
  friend class NavAgent;
  // Called by agents.
  void agentActivated(NavAgent& agent);
  void agentDeactivated(NavAgent& agent);
  void destinationSet(NavAgent& agent);
  bool warp(NavAgent& agent, const glm::vec3& position);
  float remainingDistance(const NavAgent& agent) const;
  glm::vec3 velocity(const NavAgent& agent) const;

  std::unique_ptr<Impl> impl_;
};

/// Registers NavAgent and its scene fields with the type registry (registerPlatformTypes calls it).
void registerNavigationTypes();

}  // namespace hd
