// A navigation mesh and how it is built: Recast voxelises the walkable geometry tile by tile, keeps the
// surfaces an agent of the settings' size can stand on, and Detour takes each tile's polygons as they
// are built, in memory. Rules and the chosen settings: docs/engine.md, "Navigation".
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class dtNavMesh;

namespace hd {

struct NavGeometry;

/// The agent the mesh is built for and the voxel size it is built at. Lengths in metres.
struct NavMeshSettings {
  /// Horizontal voxel size: the resolution of walkable edges. Finer is slower: the cost grows with
  /// the area over the square of it (a 200 x 200 m town at 0.3 m is 444,000 cells).
  float cellSize = 0.3f;
  /// Vertical voxel size: the resolution of heights, climb and headroom. Mesh heights lie within one
  /// cell height below the true surface (exactly on it at multiples of the cell height).
  float cellHeight = 0.05f;
  /// Walkable areas keep this far from walls and drops, rounded up to whole cells (0.3 is one cell).
  float agentRadius = 0.3f;
  /// Headroom an agent needs under a ceiling.
  float agentHeight = 1.8f;
  /// The highest step an agent walks up (kerbs, stairs).
  float agentClimb = 0.4f;
  /// Steepest walkable slope, degrees.
  float maxSlope = 45.0f;
};

/// One Detour mesh, owned.
class NavMesh {
 public:
  NavMesh(dtNavMesh* mesh, const glm::vec3& min, const glm::vec3& max, int polygons);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  dtNavMesh& detour() const { return *mesh_; }
  /// World bounds of the walkable geometry the mesh was built from.
  const glm::vec3& min() const { return min_; }
  const glm::vec3& max() const { return max_; }
  int polygonCount() const { return polygons_; }
  /// Every polygon's edges as pairs of world points (an edge shared by two polygons once from each),
  /// for a debug view.
  std::vector<std::pair<glm::vec3, glm::vec3>> polygonEdges() const;

 private:
  dtNavMesh* mesh_;
  glm::vec3 min_;
  glm::vec3 max_;
  int polygons_;
};

/// The largest grid a mesh is built on, cells per side: 4096 cells of 0.3 m cover 1,229 m.
inline constexpr int kMaxNavGridCells = 4096;

/// Builds the mesh of `geometry`. Null with `error` empty when there is nothing to walk on (no
/// geometry, or no surface an agent fits on); null with `error` set when the build fails (settings
/// out of range, geometry too large for the grid, a Recast or Detour failure).
std::unique_ptr<NavMesh> buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);

}  // namespace hd
