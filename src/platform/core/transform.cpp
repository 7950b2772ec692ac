/*
 * Stores an object's place as local values and works out world ones on request by walking up the
 * parents, so no cached matrix can go stale. World setters convert through the parent and store
 * the local result. Every setter ends in changed(), which tells the owner it moved. The Euler
 * angles last given are kept beside the quaternion, and setting the rotation by another route
 * drops them.
 */
#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace hd {

namespace {
glm::quat axisAngle(const glm::vec3& axis, float degrees) {
  float half = glm::radians(degrees) * 0.5f;
  return glm::quat(std::cos(half), axis * std::sin(half));
}
}  // namespace

glm::quat eulerToQuat(const glm::vec3& d) {
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

glm::vec3 quatToEuler(const glm::quat& q) {
  // Inverse of Ry·Rx·Rz: read the angles off the rotation matrix.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];  // row 1, column 2
  // Rounding can push the sine just past 1, where asin would give NaN.
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 degrees the elements used here shrink towards zero and only a mix of y and z can
  // be recovered. The other branch fixes z at 0 and gives y the whole turn: (90, 30, 10) comes
  // back as about (90, 20, 0).
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return glm::degrees(glm::vec3(x, y, z));
}

const Transform* Transform::parent() const {
  return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

void Transform::changed() { owner_.noteMoved(); }

void Transform::setLocalPosition(const glm::vec3& p) {
  position_ = p;
  changed();
}

void Transform::setLocalRotation(const glm::quat& q) {
  rotation_ = q;
  euler_.reset();
  changed();
}

glm::vec3 Transform::localEulerAngles() const { return euler_ ? *euler_ : quatToEuler(rotation_); }

// A y of 450 reads back as 450, where deriving it from the quaternion would give 90.
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  rotation_ = eulerToQuat(degrees);
  euler_ = degrees;
  changed();
}

void Transform::setLocalScale(const glm::vec3& s) {
  scale_ = s;
  changed();
}

glm::mat4 Transform::localToWorld() const {
  // Applied right to left: with scale 2 and position 5, a local x of 1 lands at 7 in the parent's
  // space.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), position_) * glm::mat4_cast(rotation_) *
                    glm::scale(glm::mat4(1.0f), scale_);
  const Transform* p = parent();
  return p ? p->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(position_) : position_;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  position_ = p ? p->inverseTransformPoint(world) : world;
  changed();
}

// Multiplies rotations alone, so the parents' scale affects position() but not this or the
// direction vectors.
glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * rotation_ : rotation_;
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  // World is parent × local, hence local is inverse(parent) × world.
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
  return parent() ? quatToEuler(rotation()) : localEulerAngles();
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
  if (!parent()) {
    setLocalEulerAngles(degrees);
    return;
  }
  setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::rotate(const glm::vec3& axis, float degrees) {
  setRotation(axisAngle(glm::normalize(axis), degrees) * rotation());
}

void Transform::rotateSelf(const glm::vec3& degrees) { setRotation(rotation() * eulerToQuat(degrees)); }

void Transform::rotateWorld(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees) * rotation()); }

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  // An axis of almost no length has no direction to normalize, so the object stays put.
  if (glm::dot(axis, axis) < 1e-12f) return;
  glm::quat turn = axisAngle(glm::normalize(axis), degrees);
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

void Transform::lookAt(const glm::vec3& target) {
  glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // Yaw and pitch turn +z into (sin yaw · cos pitch, -sin pitch, cos yaw · cos pitch), which
  // explains the minus sign below: a target straight up gives yaw 0 and pitch -90.
  float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  float pitch = glm::degrees(-std::asin(std::fmax(-1.0f, std::fmin(1.0f, dir.y))));
  setRotation(eulerToQuat({pitch, yaw, 0.0f}));
}

}  // namespace hd
