/*
 * Swaps spheres and cylinders for their coarse mesh: always outside the camera pass, and within it
 * at distance 10 below side 1.2.
 */
#include "render/gl/mesh_detail.h"

namespace hd {

UnitMesh meshForDetail(UnitMesh mesh, bool cameraPass, float side, float distance) {
  if (mesh != UnitMesh::Sphere && mesh != UnitMesh::Cylinder) return mesh;
  const UnitMesh coarse = mesh == UnitMesh::Sphere ? UnitMesh::CoarseSphere : UnitMesh::CoarseCylinder;
  return !cameraPass || side < kCoarseMeshShare * distance ? coarse : mesh;
}

}  // namespace hd
