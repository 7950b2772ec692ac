// What one drawn image shows, gathered from the engine at step 10 without touching OpenGL: the seen
// camera's view and projection, the sun, and every shape as a unit mesh with its model matrix and
// colour. The renderer draws it; tests read it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"

namespace hd {

class Engine;

/// The meshes shapes are drawn with, each of unit size centred on the origin (the plane in x-z,
/// facing +y). A capsule is a cylinder and two spheres.
enum class UnitMesh { Box, Sphere, Cylinder, Plane };

struct ShapeDraw {
  UnitMesh mesh = UnitMesh::Box;
  glm::mat4 model{1.0f};
  Color color;
};

struct FrameScene {
  /// False when no camera is enabled on an active object: only the sky is drawn.
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  float farClip = 1000.0f;
  /// The way the sun's light travels (unit length), its colour and intensity.
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
  Color lightColor;
  float lightIntensity = 1.0f;
  std::vector<ShapeDraw> shapes;
};

/// The direction of the sun when a scene has no directional light: from above, behind and to the left.
glm::vec3 defaultLightDirection();

/// Gathers what `engine` shows now on a screen of `aspect` (width / height): the last camera of
/// camerasInDrawOrder (its field of view and clip distances), the first enabled directional Light on
/// an active object (else the default sun, white, intensity 1), every enabled Shape on an active object
/// in depth-first order.
FrameScene collectFrameScene(const Engine& engine, float aspect);

}  // namespace hd
