/*
 * Pins down the rotation conventions and the world and local arithmetic of object transforms. The
 * first tests convert Euler angles in degrees to quaternions and back, and show that an object
 * keeps the angles it was given. The later ones place objects, some under a moved, turned or
 * scaled parent, and read world values back after setting or turning them. Expected results are
 * worked out by hand from +z as forward, +y as up and positive yaw turning +z toward +x.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine_fixture.h"

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, PositiveYawTurnsForwardTowardPlusX) {
  // The angles include a negative one and one past a full turn; at 90 the forward vector becomes
  // (1, 0, 0).
  for (float yaw : {0.0f, 30.0f, 90.0f, -45.0f, 180.0f, 400.0f}) {
    glm::quat q = hd::eulerToQuat({0, yaw, 0});
    float r = glm::radians(yaw);
    expectNear(q * glm::vec3(0, 0, 1), {std::sin(r), 0, std::cos(r)});
  }
}

TEST(Transform, EulerAnglesApplyAsYawThenPitchThenRoll) {
  glm::vec3 e{20, 70, -35};
  // The rightmost factor acts on a vector first, so seen in fixed axes roll comes first and yaw
  // last.
  glm::quat expected = hd::eulerToQuat({0, e.y, 0}) * hd::eulerToQuat({e.x, 0, 0}) * hd::eulerToQuat({0, 0, e.z});
  glm::quat q = hd::eulerToQuat(e);
  EXPECT_NEAR(q.w, expected.w, 1e-6f);
  EXPECT_NEAR(q.x, expected.x, 1e-6f);
  // Read back: the same rotation.
  glm::quat back = hd::eulerToQuat(hd::quatToEuler(q));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::fabs(glm::dot(back, q)), 1.0f, 1e-5f);
}

TEST(Transform, AnglesAreKeptAsGivenAndNeverWrapped) {
  hdtest::TestEngine t;
  auto o = t.engine.createObject("O");
  o->transform().setLocalEulerAngles({0, 450, 0});
  EXPECT_EQ(o->transform().localEulerAngles(), glm::vec3(0, 450, 0));
  // Not sign-normalised: 360° turns the quaternion to its negative.
  o->transform().setLocalEulerAngles({0, 360, 0});
  // The quaternion holds the half angle: cos(180°) = -1.
  EXPECT_NEAR(o->transform().localRotation().w, -1.0f, 1e-6f);
}

TEST(Transform, WorldValuesComposeWithParentsAndSettingThemStoresLocal) {
  hdtest::TestEngine t;
  auto parent = t.engine.createObject("Parent");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  auto child = t.engine.createObject("Child", parent.get());
  child->transform().setLocalPosition({0, 0, 1});
  // Scale, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), yaw 90 makes it (2, 0, 0), and
  // the parent's 10 gives 12.
  expectNear(child->transform().position(), {12, 0, 0});
  child->transform().setPosition({10, 5, 0});
  // The world offset (0, 5, 0) from the parent is untouched by yaw and halved by its scale.
  expectNear(child->transform().localPosition(), {0, 2.5f, 0});
  child->transform().setRotation(hd::eulerToQuat({0, 0, 0}));
  expectNear(child->transform().forward(), {0, 0, 1});
  // The parent's 90 has to be cancelled for the world rotation to be none.
  expectNear(child->transform().localEulerAngles(), {0, -90, 0});
  // Reparenting keeps the world place.
  child->setParent(nullptr);
  expectNear(child->transform().position(), {10, 5, 0});
}

}  // namespace

namespace {

TEST(Transform, TurningAboutOwnAxesAndWorldAxesDifferOnceTheObjectIsTilted) {
  hdtest::TestEngine t;
  auto o = t.engine.createObject("Prop");
  // Tipped forward by 90 degrees: its own up is the world's forward.
  o->transform().setEulerAngles({90, 0, 0});
  expectNear(o->transform().forward(), {0, -1, 0});
  expectNear(o->transform().up(), {0, 0, 1});
  o->transform().rotateSelf({0, 90, 0});  // about its own up, the world's +z
  // A quarter turn about +z takes -y to +x.
  expectNear(o->transform().forward(), {1, 0, 0});
  expectNear(o->transform().up(), {0, 0, 1});
  auto w = t.engine.createObject("Prop2");
  w->transform().setEulerAngles({90, 0, 0});
  w->transform().rotateWorld({0, 90, 0});  // about the world's up: looking straight down, it stays so
  expectNear(w->transform().forward(), {0, -1, 0});
  // Up pointed along +z, which a yaw of 90 carries to +x.
  expectNear(w->transform().up(), {1, 0, 0});
}

TEST(Transform, RotatingAboutAPointKeepsTheDistanceAndTurnsTheObjectWithIt) {
  hdtest::TestEngine t;
  auto parent = t.engine.createObject("Flock");
  parent->transform().setLocalPosition({1, 0, 0});
  auto bird = t.engine.createObject("Bird", parent.get());
  bird->transform().setPosition({5, 3, 0});
  const glm::vec3 tree{2, 0, 0};
  bird->transform().rotateAround(tree, {0, 1, 0}, 90.0f);  // +x turns toward -z
  // The offset from the tree, (3, 3, 0), turns to (0, 3, -3). The parent's shift of 1 must not
  // enter, as both points are in world space.
  expectNear(bird->transform().position(), {2, 3, -3});
  expectNear(bird->transform().forward(), {1, 0, 0});
  // Two turns of 45 add up to another 90: the offset becomes (-3, 3, 0), so x ends at 2 - 3 = -1.
  for (int i = 0; i < 2; ++i) bird->transform().rotateAround(tree, {0, 1, 0}, 45.0f);
  expectNear(bird->transform().position(), {-1, 3, 0});
  expectNear(bird->transform().forward(), {0, 0, -1});
  // A zero axis turns nothing.
  bird->transform().rotateAround(tree, {0, 0, 0}, 30.0f);
  // A zero vector has no direction to normalise; a NaN position would fail this check as well.
  expectNear(bird->transform().position(), {-1, 3, 0});
}

}  // namespace
