// How much of a shape each pass draws by its size and distance: the coarse meshes for far spheres and
// cylinders and in the shadow maps, and what is too small for a pass left out. Without OpenGL.
#include <gtest/gtest.h>

#include "render/gl/mesh_detail.h"

namespace {

using hd::UnitMesh;

TEST(MeshDetail, FarSpheresAndCylindersAndEveryShadowTakeTheCoarseMeshOthersKeepTheirs) {
  const struct {
    UnitMesh mesh;
    bool cameraPass;
    float side, distance;
    UnitMesh drawn;
  } cases[] = {
      {UnitMesh::Sphere, true, 0.3f, 1.0f, UnitMesh::Sphere},           // a head close up
      {UnitMesh::Sphere, true, 0.3f, 10.0f, UnitMesh::CoarseSphere},    // the same head across a street
      {UnitMesh::Cylinder, true, 1.0f, 5.0f, UnitMesh::Cylinder},
      {UnitMesh::Cylinder, true, 1.0f, 20.0f, UnitMesh::CoarseCylinder},
      {UnitMesh::Sphere, true, 1.2f, 10.0f, UnitMesh::Sphere},          // just over the share
      {UnitMesh::Sphere, false, 5.0f, 1.0f, UnitMesh::CoarseSphere},    // a shadow, however near
      {UnitMesh::Cylinder, false, 5.0f, 1.0f, UnitMesh::CoarseCylinder},
      {UnitMesh::Box, true, 0.1f, 50.0f, UnitMesh::Box},                // boxes and planes have one mesh
      {UnitMesh::Plane, false, 0.1f, 50.0f, UnitMesh::Plane},
      {UnitMesh::CoarseSphere, true, 5.0f, 1.0f, UnitMesh::CoarseSphere},  // asked coarse, stays coarse
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mesh) << " side " << c.side << " at " << c.distance
                                    << (c.cameraPass ? " (camera)" : " (shadow)"));
    EXPECT_EQ(hd::meshForDetail(c.mesh, c.cameraPass, c.side, c.distance), c.drawn);
  }
}

TEST(MeshDetail, APassLeavesOutWhatIsUnderItsSmallestSideOrShareOfTheDistance) {
  const struct {
    float side, distance, smallestSide, smallestShare;
    bool left;
  } cases[] = {
      {0.05f, 30.0f, 0.0f, 0.002f, true},   // an eye across the town: under a pixel
      {0.05f, 3.0f, 0.0f, 0.002f, false},   // the same eye close up
      {0.10f, 100.0f, 0.2f, 0.0f, true},    // under two texels of a shadow map, however far
      {0.30f, 100.0f, 0.2f, 0.0f, false},
      {0.0f, 0.0f, 0.0f, 0.0f, false},      // nothing asked: everything is drawn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " at " << c.distance);
    EXPECT_EQ(hd::tooSmallToDraw(c.side, c.distance, c.smallestSide, c.smallestShare), c.left);
  }
}

}  // namespace
