#include "platform/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "platform/nav_geometry.h"

namespace hd {

NavMesh::NavMesh(dtNavMesh* mesh, const glm::vec3& min, const glm::vec3& max, int polygons)
    : mesh_(mesh), min_(min), max_(max), polygons_(polygons) {}

NavMesh::~NavMesh() { dtFreeNavMesh(mesh_); }

namespace {

// Every polygon is plain walkable ground: one flag, so Detour's default filter lets agents use it.
constexpr unsigned short kWalkFlag = 1;
// Recast's usual values for what the settings do not cover, in cells or world units as Recast takes
// them: regions smaller than 8 x 8 cells are dropped, under 20 x 20 merged into a neighbour; polygon
// edges at most 12 m; contours within 1.3 cells of the voxel outline; polygons of up to 6 vertices;
// the detail mesh sampled every 6 cells and kept within one cell height of the voxels.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kMaxEdgeMetres = 12.0f;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;
// Recast stands a walkable surface on top of the voxel that holds it (a cell height above a surface
// lying on a voxel boundary) and lifts the detail mesh by one cell height more; the mesh is lowered
// by the same amounts, so agents stand on a surface at a multiple of the cell height (less this bias,
// a hundredth of a cell height) and less than one cell height into any other.
constexpr float kHeightBias = 0.01f;

// Keeps Recast's first error message; Recast writes nothing else we need.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
  }
};

struct FreeRecast {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, FreeRecast>;

std::string checkSettings(const NavMeshSettings& s) {
  if (!(s.cellSize > 0.0f)) return fmt::format("cellSize must be above 0 (is {})", s.cellSize);
  if (!(s.cellHeight > 0.0f)) return fmt::format("cellHeight must be above 0 (is {})", s.cellHeight);
  if (!(s.agentRadius >= 0.0f)) return fmt::format("agentRadius must be 0 or more (is {})", s.agentRadius);
  if (!(s.agentHeight >= 3.0f * s.cellHeight))
    return fmt::format("agentHeight must be at least 3 cell heights, {} (is {})", 3.0f * s.cellHeight, s.agentHeight);
  if (!(s.agentClimb >= 0.0f)) return fmt::format("agentClimb must be 0 or more (is {})", s.agentClimb);
  if (!(s.maxSlope >= 0.0f && s.maxSlope < 90.0f)) return fmt::format("maxSlope must be 0 to below 90 degrees (is {})", s.maxSlope);
  return {};
}

}  // namespace

std::unique_ptr<NavMesh> buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& s, std::string& error) {
  error.clear();
  if (geometry.empty()) return nullptr;
  if (error = checkSettings(s); !error.empty()) return nullptr;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeMetres / s.cellSize);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
  cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
  // The grid starts on world multiples of the cell sizes, so edges and surfaces at round coordinates
  // and heights fall on voxel boundaries whatever else is in the scene. The small drop below such a
  // multiple makes a surface standing exactly on one voxelise the same way every time (see below).
  cfg.bmin[0] = std::floor(geometry.min.x / cfg.cs) * cfg.cs;
  cfg.bmin[1] = std::floor(geometry.min.y / cfg.ch) * cfg.ch - kHeightBias * cfg.ch;
  cfg.bmin[2] = std::floor(geometry.min.z / cfg.cs) * cfg.cs;
  rcVcopy(cfg.bmax, &geometry.max.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width > kMaxNavGridCells || cfg.height > kMaxNavGridCells) {
    error = fmt::format("the walkable geometry spans {:.0f} x {:.0f} m, more than {} x {} cells of {} m",
                        geometry.max.x - geometry.min.x, geometry.max.z - geometry.min.z, kMaxNavGridCells,
                        kMaxNavGridCells, s.cellSize);
    return nullptr;
  }
  cfg.width = std::max(cfg.width, 1);
  cfg.height = std::max(cfg.height, 1);

  BuildContext ctx;
  auto failed = [&](const char* stage) {
    error = ctx.firstError.empty() ? fmt::format("Recast failed to {}", stage)
                                   : fmt::format("Recast failed to {}: {}", stage, ctx.firstError);
    return nullptr;
  };

  // Voxelise: every triangle into a heightfield, the ones flat enough marked walkable.
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("make the heightfield");
  std::vector<unsigned char> areas(static_cast<size_t>(geometry.triangleCount()), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), geometry.vertexCount(),
                          geometry.triangles.data(), geometry.triangleCount(), areas.data());
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(), geometry.triangles.data(),
                            areas.data(), geometry.triangleCount(), *solid, cfg.walkableClimb))
    return failed("rasterise the geometry");

  // Keep what an agent can stand on: steps it can climb onto, no ledges, enough headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return failed("compact the heightfield");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("erode the walkable area");

  // Regions by watershed: the best polygons for open ground, which a town mostly is.
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return failed("build the regions");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return failed("trace the contours");
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return failed("build the polygons");
  if (poly->npolys == 0) return nullptr;  // nothing an agent fits on
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return failed("build the detail mesh");
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = kWalkFlag;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, poly->bmin);
  params.bmin[1] -= cfg.ch;  // lowers the polygons' corners by the one voxel Recast stood them on
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= 2.0f * cfg.ch;  // and one more for the detail
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = fmt::format("Detour could not take the {} polygons and {} vertices (at most 65535 vertices fit)",
                        poly->npolys, poly->nverts);
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) {
    dtFree(data);
    error = "Detour could not allocate the mesh";
    return nullptr;
  }
  // Once its tile is added the mesh owns the data; a failed init leaves it with us.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFreeNavMesh(mesh);
    dtFree(data);
    error = "Detour could not take the tile";
    return nullptr;
  }
  return std::make_unique<NavMesh>(mesh, geometry.min, geometry.max, poly->npolys);
}

}  // namespace hd
