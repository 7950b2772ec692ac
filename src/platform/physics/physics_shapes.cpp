/*
 * Answers distance, ray, containment and bounds questions for world-placed shapes. Distance
 * queries branch on shape kind: round pairs reduce to segment distances, a sphere against a box to
 * a point distance, and the remaining box pairs build temporary Bullet shapes for an iterative
 * search. Ray tests share one entry point, rayShape(), which rejects origins inside the shape
 * before calling the solver for its kind. No state is kept between calls.
 */
#include "platform/physics/physics_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace hd {

namespace {

// Closest points between segments p1-q1 and p2-q2: the squared distance.
float segmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  // Points are p1 + d1*s and p2 + d2*t, with s and t in 0..1. The branches below keep zero-length
  // segments from causing a division by zero.
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float kEps = 1e-12f;
  float s = 0.0f, t = 0.0f;
  if (a <= kEps && e <= kEps) return glm::dot(r, r);
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // For parallel segments denom is near 0 and many s are equally good, so s = 0 is taken and t
      // follows from it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // A t outside the segment is pinned to its end and s solved again for that end. From
      // (0,0)-(2,0) to (1,1)-(1,3), s = 0.5 gives t = -0.5; t becomes 0, s stays 0.5 and the
      // squared distance is 1.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

float pointSegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Distance from a point to a box's surface, negative inside.
float pointBoxDistance(const glm::vec3& p, const WorldShape& box) {
  const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
  // Per axis, how far the point lies beyond the face. With half extents 1, (3,0,0) gives (2,-1,-1)
  // and distance 2; (0.5,0,0) gives (-0.5,-1,-1) and distance -0.5, the nearest face.
  const glm::vec3 q = glm::abs(local) - box.halfExtents;
  const float outside = glm::length(glm::max(q, glm::vec3(0.0f)));
  const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
  return outside + inside;
}

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The rotation taking +y onto the unit vector `axis`.
glm::quat fromUp(const glm::vec3& axis) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const float c = glm::dot(up, axis);
  // Near either pole the cross product below is almost zero and cannot be normalized, so both
  // cases return early.
  if (c > 0.999999f) return {1.0f, 0.0f, 0.0f, 0.0f};
  if (c < -0.999999f) return {0.0f, 1.0f, 0.0f, 0.0f};  // half turn about x
  return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, axis)));
}

btTransform btPose(const WorldShape& s) {
  const glm::quat& q = s.rotation;
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(s.center));
}

// A Bullet convex shape for a box or capsule; capsules are built along y and turned onto their axis.
struct ConvexFor {
  explicit ConvexFor(const WorldShape& s) {
    if (s.kind == ShapeKind::Box) {
      box.emplace(bt(s.halfExtents));
      box->setMargin(0.0f);  // sharp corners: Bullet's default margin rounds them
      shape = &*box;
      pose = btPose(s);
    } else {
      // Bullet's capsule height is the distance between the cap centres, without the caps.
      capsule.emplace(s.radius, 2.0f * s.halfSegment);
      shape = &*capsule;
      const glm::quat toAxis = fromUp(s.axis);
      pose = btTransform(btQuaternion(toAxis.x, toAxis.y, toAxis.z, toAxis.w), bt(s.center));
    }
  }
  std::optional<btBoxShape> box;
  std::optional<btCapsuleShape> capsule;
  // Points into this object's own box or capsule, so a copied ConvexFor would still point at the
  // original.
  btConvexShape* shape = nullptr;
  btTransform pose;
};

float gjkDistance(const WorldShape& a, const WorldShape& b) {
  ConvexFor ca(a), cb(b);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(ca.shape, cb.shape, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = ca.pose;
  input.m_transformB = cb.pose;
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  // The EPA solver supplies a negative distance for overlaps; if the search yields nothing, the
  // pair counts as touching.
  return out.m_hasResult ? out.m_distance : 0.0f;
}

}  // namespace

float shapeDistance(const WorldShape& a, const WorldShape& b) {
  const bool roundA = a.kind != ShapeKind::Box, roundB = b.kind != ShapeKind::Box;
  if (roundA && roundB) {
    // Spheres are capsules with a zero-length segment.
    const float d2 = segmentSegmentDistance2(a.segmentA(), a.segmentB(), b.segmentA(), b.segmentB());
    // Crossing core segments give minus the sum of the radii, the lowest value possible here.
    return std::sqrt(d2) - a.radius - b.radius;
  }
  if (a.kind == ShapeKind::Sphere) return pointBoxDistance(a.center, b) - a.radius;
  if (b.kind == ShapeKind::Sphere) return pointBoxDistance(b.center, a) - b.radius;
  return gjkDistance(a, b);
}

bool shapesWithin(const WorldShape& a, const WorldShape& b, float limit) {
  // Only a box makes the distance costly (an iterative search); the gap between the shapes' bounds is
  // a lower bound of it. The margin keeps the answer that of the search for shapes near the limit.
  constexpr float kClearly = 1e-3f;
  if (a.kind == ShapeKind::Box || b.kind == ShapeKind::Box) {
    // With limit 0.01, a gap of 0.02 along one axis exceeds 0.011 and ends the test; a gap of
    // 0.0105 still goes to the full search.
    const Aabb ba = shapeBounds(a), bb = shapeBounds(b);
    for (int i = 0; i < 3; ++i)
      if (bb.min[i] - ba.max[i] > limit + kClearly || ba.min[i] - bb.max[i] > limit + kClearly) return false;
  }
  return shapeDistance(a, b) <= limit;
}

bool containsPoint(const WorldShape& s, const glm::vec3& p) {
  switch (s.kind) {
    case ShapeKind::Box: return pointBoxDistance(p, s) < 0.0f;
    case ShapeKind::Sphere: return glm::length(p - s.center) < s.radius;
    case ShapeKind::Capsule: return pointSegmentDistance(p, s.segmentA(), s.segmentB()) < s.radius;
  }
  return false;
}

namespace {

bool raySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  // The origin is outside and the ray points away from the centre, so both roots lie behind it.
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // Takes the nearer root, which needs d to be a unit vector. A centre 5 ahead with radius 1 gives
  // b = -5, cc = 24, disc = 1 and t = 4.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool rayBox(const WorldShape& box, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) {
  const glm::quat inv = glm::inverse(box.rotation);
  // Working in the box's own axes turns it into three slabs; rotation keeps lengths, so t is still
  // a world distance.
  const glm::vec3 lo = inv * (o - box.center), ld = inv * d;
  float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float h = box.halfExtents[i];
    // A ray parallel to this slab would divide by almost zero: it either misses outright or the
    // slab sets no limit.
    if (std::abs(ld[i]) < 1e-12f) {
      if (lo[i] < -h || lo[i] > h) return false;
      continue;
    }
    float t1 = (-h - lo[i]) / ld[i], t2 = (h - lo[i]) / ld[i];
    float s = -1.0f;
    // Travelling towards the negative side enters through the positive face, so the normal's sign
    // flips with the swap.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    // The slab entered last is where the ray meets the box, so its axis gives the normal.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    // The ray leaves one slab before entering another. As tmin starts at 0, a box wholly behind
    // the origin fails here too.
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;  // starts inside
  glm::vec3 n(0.0f);
  n[axis] = sign;
  normal = box.rotation * n;
  t = tmin;
  return true;
}

bool rayCapsule(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) {
  const glm::vec3 a = s.segmentA(), b = s.segmentB();
  float best = std::numeric_limits<float>::max();
  bool hit = false;
  // Whole spheres can stand for the caps: their inner halves lie within the cylinder, whose own
  // hit then comes no later.
  for (const glm::vec3& c : {a, b}) {
    float tc;
    if (raySphere(c, s.radius, o, d, tc) && tc < best) {
      best = tc;
      hit = true;
    }
  }
  // The cylinder between the caps.
  const glm::vec3 axis = b - a;
  const float len2 = glm::dot(axis, axis);
  if (len2 > 0.0f) {
    const glm::vec3 w = o - a;
    // Removing the part along the axis leaves a ray against a circle, solved as a quadratic in t.
    const glm::vec3 dp = d - axis * (glm::dot(d, axis) / len2);
    const glm::vec3 wp = w - axis * (glm::dot(w, axis) / len2);
    const float qa = glm::dot(dp, dp), qb = 2.0f * glm::dot(dp, wp), qc = glm::dot(wp, wp) - s.radius * s.radius;
    const float disc = qb * qb - 4.0f * qa * qc;
    // A ray parallel to the axis has qa near 0 and can enter only through a cap.
    if (qa > 1e-12f && disc >= 0.0f) {
      const float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
      // Position along the segment as a fraction; outside 0..1 the infinite cylinder was hit
      // beyond the capsule's straight part.
      const float along = glm::dot(w + d * tc, axis) / len2;
      if (tc >= 0.0f && along >= 0.0f && along <= 1.0f && tc < best) {
        best = tc;
        hit = true;
      }
    }
  }
  if (!hit) return false;
  t = best;
  const glm::vec3 p = o + d * t;
  // The nearest segment point gives the right normal for both side and caps, as clamping picks the
  // end centre at a cap.
  const float along = len2 > 0.0f ? std::clamp(glm::dot(p - a, axis) / len2, 0.0f, 1.0f) : 0.0f;
  normal = glm::normalize(p - (a + axis * along));
  return true;
}

}  // namespace

bool rayShape(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& distance,
              glm::vec3& normal) {
  if (containsPoint(s, o)) return false;
  float t = 0.0f;
  bool hit = false;
  switch (s.kind) {
    case ShapeKind::Box: hit = rayBox(s, o, d, t, normal); break;
    case ShapeKind::Sphere:
      hit = raySphere(s.center, s.radius, o, d, t);
      if (hit) normal = glm::normalize(o + d * t - s.center);
      break;
    case ShapeKind::Capsule: hit = rayCapsule(s, o, d, t, normal); break;
  }
  // A hit beyond maxDistance may already have written the normal, so callers must use the outputs
  // only when this returns true.
  if (!hit || t > maxDistance) return false;
  distance = t;
  return true;
}

Aabb shapeBounds(const WorldShape& s) {
  glm::vec3 e(0.0f);
  switch (s.kind) {
    case ShapeKind::Box: {
      const glm::mat3 r = glm::mat3_cast(s.rotation);
      // Each world extent sums the absolute reach of the three box axes. Half extents of 1 turned
      // 45 degrees about z give about 1.414 in x and y.
      for (int i = 0; i < 3; ++i)
        e[i] = std::abs(r[0][i]) * s.halfExtents.x + std::abs(r[1][i]) * s.halfExtents.y +
               std::abs(r[2][i]) * s.halfExtents.z;
      break;
    }
    case ShapeKind::Sphere: e = glm::vec3(s.radius); break;
    // The segment's reach along each world axis, plus the radius, which is the same in all
    // directions.
    case ShapeKind::Capsule: e = glm::abs(s.axis) * s.halfSegment + glm::vec3(s.radius); break;
  }
  return {s.center - e, s.center + e};
}

}  // namespace hd
