// A shape: a simple solid a window draws for its object (a box, a sphere, a capsule, a cylinder or a
// flat plane) in one colour, centred on the object and sized in its space. It is only data: it does not
// collide (colliders do) and headless runs draw nothing.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hd {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };

class Shape : public Component {
 public:
  ShapeKind kind = ShapeKind::Box;
  /// Extents along the object's x, y and z before its transform: a box's sides; a sphere's diameters;
  /// a cylinder's and a capsule's diameters across (x, z) and total height (y); a plane's sides (x, z),
  /// y unused (the plane faces the object's +y).
  glm::vec3 size{1.0f, 1.0f, 1.0f};
  Color color;
  /// A lamp: drawn in its colour as it is, neither lit nor shaded (a siren's light, a lit window).
  bool glow = false;
};

}  // namespace hd
