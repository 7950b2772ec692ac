// An object's place: local position, rotation and scale relative to its parent, with world-space
// getters and setters. Axes: y up, z forward, x right; Euler angles in degrees apply as Ry·Rx·Rz.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace hd {

class SceneObject;

/// The rotation of Euler angles (x, y, z) in degrees: Ry(y)·Rx(x)·Rz(z), angles used as given.
glm::quat eulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees whose eulerToQuat gives `q` (x in [-90, 90], y and z in (-180, 180]).
glm::vec3 quatToEuler(const glm::quat& q);

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  const glm::vec3& localPosition() const { return position_; }
  void setLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return rotation_; }
  void setLocalRotation(const glm::quat& q);
  /// The angles last set, exactly as given; derived from the rotation when it was set otherwise.
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return scale_; }
  void setLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  /// Local-to-world matrix (translation, rotation, scale of this object and its parents).
  glm::mat4 localToWorld() const;
  glm::vec3 forward() const;  // world +z of this object
  glm::vec3 right() const;    // world +x
  glm::vec3 up() const;       // world +y
  /// A point of this object's space expressed in the world's, and back.
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  /// Turns the object about world `axis` (through its position) by `degrees`.
  void rotate(const glm::vec3& axis, float degrees);
  /// Turns the object by Euler angles (degrees, as eulerToQuat) about its own axes: rotation × e.
  void rotateSelf(const glm::vec3& degrees);
  /// Turns the object by Euler angles about the world axes through its position: e × rotation.
  void rotateWorld(const glm::vec3& degrees);
  /// Swings the object about the world line through `point` along `axis` by `degrees`: its position
  /// circles the line and its rotation turns with it (a point on the line stays where it is).
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  /// Turns the object so its forward points at `target`, keeping world up as up.
  void lookAt(const glm::vec3& target);

 private:
  const Transform* parent() const;
  void changed();

  SceneObject& owner_;
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale_{1.0f};
  std::optional<glm::vec3> euler_;  // as given by the last Euler setter
};

}  // namespace hd
