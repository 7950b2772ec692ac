#include "platform/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/navigation/nav_geometry.h"

namespace hd {

NavMesh::NavMesh(dtNavMesh* mesh, const glm::vec3& min, const glm::vec3& max, int polygons)
    : mesh_(mesh), min_(min), max_(max), polygons_(polygons) {}

NavMesh::~NavMesh() { dtFreeNavMesh(mesh_); }

std::vector<std::pair<glm::vec3, glm::vec3>> NavMesh::polygonEdges() const {
  std::vector<std::pair<glm::vec3, glm::vec3>> edges;
  const dtNavMesh& mesh = *mesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      auto vertex = [&](int i) {
        const float* v = &tile->verts[poly.verts[i] * 3];
        return glm::vec3(v[0], v[1], v[2]);
      };
      for (int i = 0; i < poly.vertCount; ++i) edges.emplace_back(vertex(i), vertex((i + 1) % poly.vertCount));
    }
  }
  return edges;
}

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
// A box counts as upright when its top rises by at most this many cell heights across it.
constexpr float kUprightRise = 0.1f;
// Tiles are this many cells a side (76.8 m at 0.3 m): small enough that a tile's voxels stay in the
// processor's caches while Recast works on them, large enough that the borders they share cost little.
constexpr int kTileCells = 256;
// At most this many threads build a mesh's tiles.
constexpr int kMaxBuildThreads = 4;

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
struct FreeDetour {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};

// Recast's test for a walkable triangle (its normal's y above the cosine of the slope), for a flat one.
bool walkableFlat(float maxSlopeDegrees) { return 1.0f > std::cos(maxSlopeDegrees / 180.0f * RC_PI); }

// The box's local axis (0 x, 1 y, 2 z) nearest to the world's vertical.
int verticalAxis(const NavBox& box) {
  int up = 0;
  float best = 0.0f;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 axis(0.0f);
    axis[i] = 1.0f;
    if (const float y = std::abs((box.rotation * axis).y); y > best) {
      best = y;
      up = i;
    }
  }
  return up;
}

// True when one of the box's axes is vertical, near enough that its top rises by at most `tolerance`
// across the box.
bool isUpright(const NavBox& box, float tolerance) {
  const int up = verticalAxis(box);
  float rise = 0.0f;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 axis(0.0f);
    axis[i] = 1.0f;
    if (i != up) rise += 2.0f * box.halfExtents[i] * std::abs((box.rotation * axis).y);
  }
  return rise <= tolerance;
}

// An upright box is solid from its lowest to its highest point in every column its footprint touches,
// so its spans go into the heightfield directly: the columns and the top Recast's rasteriser gives its
// faces, without clipping a polygon per voxel (a 200 m ground is a million voxels), and solid where
// the faces would leave it hollow.
bool fillUprightBox(rcContext& ctx, const NavBox& box, rcHeightfield& hf, unsigned char area, int flagMergeThr) {
  const std::array<glm::vec3, 8> c = box.corners();
  float bottom = c[0].y, top = c[0].y;
  for (const glm::vec3& p : c) {
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  const float ics = 1.0f / hf.cs;
  const float ich = 1.0f / hf.ch;
  const float sb = (bottom - hf.bmin[1]) * ich;
  const float st = (top - hf.bmin[1]) * ich;
  if (st < 0.0f) return true;
  // As Recast does for a flat triangle: the top voxel is the one holding the top, and a span is at
  // least one voxel high.
  const int smin = std::clamp(static_cast<int>(std::floor(sb)), 0, RC_SPAN_MAX_HEIGHT);
  const int smax = std::clamp(static_cast<int>(std::floor(st)) + 1, smin + 1, RC_SPAN_MAX_HEIGHT);

  // The footprint: the face across the vertical axis, its corners in order round it, in cells.
  const int up = verticalAxis(box);
  const int a = up == 0 ? 1 : 0;
  const int b = up == 2 ? 1 : 2;
  std::array<glm::vec2, 4> quad;
  const int order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  float minZ = 1e30f, maxZ = -1e30f;
  for (int k = 0; k < 4; ++k) {
    const glm::vec3& p = c[(order[k][0] << a) | (order[k][1] << b)];
    quad[k] = {(p.x - hf.bmin[0]) * ics, (p.z - hf.bmin[2]) * ics};
    minZ = std::min(minZ, quad[k].y);
    maxZ = std::max(maxZ, quad[k].y);
  }
  const int z0 = std::max(0, static_cast<int>(std::floor(minZ)));
  const int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil(maxZ)) - 1);
  for (int z = z0; z <= z1; ++z) {
    // The footprint's extent along x within the row [z, z + 1]: the ends of its edges' parts in it.
    float lo = 1e30f, hi = -1e30f;
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 p = quad[k];
      const glm::vec2 q = quad[(k + 1) % 4];
      float t0 = 0.0f, t1 = 1.0f;
      const float dz = q.y - p.y;
      if (std::abs(dz) < 1e-9f) {
        if (p.y < static_cast<float>(z) || p.y > static_cast<float>(z + 1)) continue;
      } else {
        float ta = (static_cast<float>(z) - p.y) / dz, tb = (static_cast<float>(z + 1) - p.y) / dz;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) continue;
      }
      for (float t : {t0, t1}) {
        const float x = p.x + t * (q.x - p.x);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(lo)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::ceil(hi)) - 1);
    for (int x = x0; x <= x1; ++x)
      if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                     flagMergeThr))
        return false;
  }
  return true;
}

std::string checkSettings(const NavMeshSettings& s) {
  if (!(s.cellSize > 0.0f)) return fmt::format("cellSize must be above 0 (is {})", s.cellSize);
  if (!(s.cellHeight > 0.0f)) return fmt::format("cellHeight must be above 0 (is {})", s.cellHeight);
  if (!(s.agentRadius >= 0.0f)) return fmt::format("agentRadius must be 0 or more (is {})", s.agentRadius);
  if (!(s.agentHeight >= 3.0f * s.cellHeight))
    return fmt::format("agentHeight must be at least 3 cell heights, {} (is {})", 3.0f * s.cellHeight, s.agentHeight);
  if (!(s.agentClimb >= 0.0f)) return fmt::format("agentClimb must be 0 or more (is {})", s.agentClimb);
  if (!(s.maxSlope >= 0.0f && s.maxSlope < 90.0f))
    return fmt::format("maxSlope must be 0 to below 90 degrees (is {})", s.maxSlope);
  return {};
}

// The boxes as Recast takes them: upright ones filled in column by column, the rest as triangles with
// their walkable flags, each with its world bounds so a tile takes only what reaches into it.
struct Rasterisable {
  struct Upright {
    const NavBox* box;
    glm::vec3 min, max;
  };
  std::vector<Upright> upright;
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  glm::vec3 trianglesMin{0.0f}, trianglesMax{0.0f};
};

Rasterisable prepare(BuildContext& ctx, const NavGeometry& geometry, const rcConfig& cfg) {
  Rasterisable r;
  for (const NavBox& box : geometry.boxes) {
    const std::array<glm::vec3, 8> c = box.corners();
    glm::vec3 min = c[0], max = c[0];
    for (const glm::vec3& p : c) {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
    if (isUpright(box, kUprightRise * cfg.ch)) {
      r.upright.push_back({&box, min, max});
      continue;
    }
    r.trianglesMin = r.triangles.empty() ? min : glm::min(r.trianglesMin, min);
    r.trianglesMax = r.triangles.empty() ? max : glm::max(r.trianglesMax, max);
    box.appendTriangles(r.vertices, r.triangles);
  }
  r.areas.assign(r.triangles.size() / 3, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, r.vertices.data(), static_cast<int>(r.vertices.size() / 3),
                          r.triangles.data(), static_cast<int>(r.areas.size()), r.areas.data());
  return r;
}

// One tile's Detour data, or none when nothing in it is walkable.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

// A tile built on its own, and what went wrong when it could not be.
struct BuiltTile {
  TileData tile;
  std::string error;
  bool built = false;
};

// The tiles of one build; frees the data of those the mesh did not take.
class BuiltTiles {
 public:
  explicit BuiltTiles(size_t count) : tiles_(count) {}
  ~BuiltTiles() {
    for (BuiltTile& t : tiles_)
      if (t.tile.data) dtFree(t.tile.data);
  }
  BuiltTiles(const BuiltTiles&) = delete;
  BuiltTiles& operator=(const BuiltTiles&) = delete;
  BuiltTile& at(int i) { return tiles_[static_cast<size_t>(i)]; }

 private:
  std::vector<BuiltTile> tiles_;
};

// Builds tile (tx, tz) of the grid `grid` (whose width and height are the whole grid's). The tile's
// heightfield reaches `borderSize` cells into its neighbours so that erosion and regions see past its
// edges; its polygons stop at the edges, where Detour links them to the neighbours'.
bool buildTile(BuildContext& ctx, const rcConfig& grid, const Rasterisable& input, const NavMeshSettings& s, int tx,
               int tz, TileData& out, std::string& error) {
  auto failed = [&](const char* stage) {
    error = ctx.firstError.empty() ? fmt::format("Recast failed to {}", stage)
                                   : fmt::format("Recast failed to {}: {}", stage, ctx.firstError);
    return false;
  };
  rcConfig cfg = grid;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  const float tileEdge = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = grid.bmin[0] + static_cast<float>(tx) * tileEdge - border;
  cfg.bmin[2] = grid.bmin[2] + static_cast<float>(tz) * tileEdge - border;
  cfg.bmax[0] = grid.bmin[0] + static_cast<float>(tx + 1) * tileEdge + border;
  cfg.bmax[2] = grid.bmin[2] + static_cast<float>(tz + 1) * tileEdge + border;

  // Voxelise: upright boxes filled in, the other triangles rasterised, the flat enough walkable.
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return failed("make the heightfield");
  const unsigned char flatArea = walkableFlat(cfg.walkableSlopeAngle) ? RC_WALKABLE_AREA : RC_NULL_AREA;
  auto reaches = [&cfg](const glm::vec3& min, const glm::vec3& max) {
    return max.x >= cfg.bmin[0] && min.x <= cfg.bmax[0] && max.z >= cfg.bmin[2] && min.z <= cfg.bmax[2];
  };
  bool any = false;
  for (const Rasterisable::Upright& u : input.upright) {
    if (!reaches(u.min, u.max)) continue;
    any = true;
    if (!fillUprightBox(ctx, *u.box, *solid, flatArea, cfg.walkableClimb)) return failed("rasterise the geometry");
  }
  if (!input.areas.empty() && reaches(input.trianglesMin, input.trianglesMax)) {
    any = true;
    if (!rcRasterizeTriangles(&ctx, input.vertices.data(), static_cast<int>(input.vertices.size() / 3),
                              input.triangles.data(), input.areas.data(), static_cast<int>(input.areas.size()), *solid,
                              cfg.walkableClimb))
      return failed("rasterise the geometry");
  }
  if (!any) return true;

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
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return failed("build the regions");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return failed("trace the contours");
  if (contours->nconts == 0) return true;
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return failed("build the polygons");
  if (poly->npolys == 0) return true;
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
  params.tileX = tx;
  params.tileY = tz;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.bmin[1] -= cfg.ch;  // lowers the polygons' corners by the voxel Recast stood them on
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= 2.0f * cfg.ch;  // the detail by one more
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    error = fmt::format("Detour could not take tile ({}, {}): {} polygons, {} vertices", tx, tz, poly->npolys,
                        poly->nverts);
    return false;
  }
  out.polygons = poly->npolys;
  return true;
}

int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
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
  // multiple makes a surface standing exactly on one voxelise the same way every time.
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
  const int tilesX = std::max(1, (cfg.width + kTileCells - 1) / kTileCells);
  const int tilesZ = std::max(1, (cfg.height + kTileCells - 1) / kTileCells);

  dtNavMeshParams meshParams{};
  rcVcopy(meshParams.orig, cfg.bmin);
  meshParams.tileWidth = static_cast<float>(kTileCells) * cfg.cs;
  meshParams.tileHeight = static_cast<float>(kTileCells) * cfg.cs;
  // Polygon references have 22 bits for tile and polygon together.
  const int tileBits = bitsFor(tilesX * tilesZ);
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << (22 - tileBits);
  std::unique_ptr<dtNavMesh, FreeDetour> detour(dtAllocNavMesh());
  if (!detour || dtStatusFailed(detour->init(&meshParams))) {
    error = "Detour could not make the mesh";
    return nullptr;
  }

  BuildContext ctx;
  const Rasterisable input = prepare(ctx, geometry, cfg);
  // Tiles do not depend on each other: they are built side by side, then added in grid order, so the
  // mesh (its tiles' and polygons' references) and the first error are those of a build in turn.
  const int count = tilesX * tilesZ;
  BuiltTiles tiles(static_cast<size_t>(count));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      BuildContext tileCtx;
      tileCtx.firstError = ctx.firstError;
      BuiltTile& t = tiles.at(i);
      t.built = buildTile(tileCtx, cfg, input, s, i % tilesX, i / tilesX, t.tile, t.error);
    }
  };
  {
    const int threads = std::min({count, kMaxBuildThreads, std::max(1, static_cast<int>(std::thread::hardware_concurrency()))});
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running take the rest
      }
    }
    work();
  }
  int polygons = 0;
  for (int i = 0; i < count; ++i) {
    BuiltTile& t = tiles.at(i);
    const int tx = i % tilesX, tz = i / tilesX;
    if (!t.built) {
      error = t.error;
      return nullptr;
    }
    if (!t.tile.data) continue;
    if (t.tile.polygons > meshParams.maxPolys) {
      error = fmt::format("tile ({}, {}) has {} polygons, more than the {} a tile can hold", tx, tz, t.tile.polygons,
                          meshParams.maxPolys);
      return nullptr;
    }
    // Once added the mesh owns the data; a failed add leaves it with us.
    if (dtStatusFailed(detour->addTile(t.tile.data, t.tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      error = fmt::format("Detour could not add tile ({}, {})", tx, tz);
      return nullptr;
    }
    t.tile.data = nullptr;
    polygons += t.tile.polygons;
  }
  if (polygons == 0) return nullptr;  // nothing an agent fits on
  return std::make_unique<NavMesh>(detour.release(), geometry.min, geometry.max, polygons);
}

}  // namespace hd
