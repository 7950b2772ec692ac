// What one drawn image shows, gathered from the engine at step 10 without touching OpenGL: the seen
// camera's view and projection, the sun, and every shape as a unit mesh with its model matrix and
// colour. The renderer draws it; tests read it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/color.h"
#include "platform/view/shape.h"
#include "render/gl/animated_looks.h"
#include "render/gl/point_lights.h"

namespace hd {

class Camera;
class Engine;

/// The meshes shapes are drawn with, each of unit size centred on the origin (the plane in x-z,
/// facing +y). A capsule is a cylinder and two spheres. The coarse sphere and cylinder (a quarter of
/// the vertices) are for small parts seen many times over, the figures' limbs.
enum class UnitMesh { Box, Sphere, Cylinder, Plane, CoarseSphere, CoarseCylinder };

struct ShapeDraw {
  UnitMesh mesh = UnitMesh::Box;
  glm::mat4 model{1.0f};
  Color color;
  /// Drawn unlit, in its colour (Shape::glow).
  bool glow = false;
  /// Whether the colour's alpha is below 1: drawn see-through after everything opaque, casting no
  /// shadow (glass).
  bool seeThrough() const { return color.a < 1.0f; }
  /// False for what lies level and flat (its world box at most kFlatShare as high as it is long and
  /// wide: the ground, floors, rugs): it takes shadows but casts none, since what it could shade lies
  /// under it. Leaving it out of the shadow map saves filling the whole map with the ground.
  bool castsShadow = true;
};

/// How much nearer than the near clip plane the camera may come to a part of the figure it follows
/// before that part is not drawn (collectFrameScene).
inline constexpr float kFigureClearance = 0.15f;

/// See ShapeDraw::castsShadow.
inline constexpr float kFlatShare = 0.05f;

struct FrameScene {
  /// False when no camera is enabled on an active object: only the sky is drawn.
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  /// The way the sun's light travels (unit length), its colour and intensity.
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
  Color lightColor;
  float lightIntensity = 1.0f;
  std::vector<ShapeDraw> shapes;
  /// The point lights that light this view (selectPointLights), colours made linear.
  std::vector<PointLightDraw> pointLights;
};

/// How a camera sees on a screen of `aspect` (width / height): it looks along its +z with +x to the
/// right, a left-handed view space as the world is; its vertical field of view (held to 1-179 degrees)
/// and clip distances (near at least 0.001, far beyond near). The 3D image and the HUD's markers both
/// see through it.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};
CameraView cameraView(const Camera& camera, float aspect);

/// The direction of the sun when a scene has no directional light: from above, behind and to the left.
glm::vec3 defaultLightDirection();

/// The eyes, brows and nose of a face.
inline constexpr Color kFaceDark{0.13f, 0.09f, 0.08f, 1.0f};
inline constexpr Color kMouthColor{0.45f, 0.12f, 0.12f, 1.0f};
/// The colour an angry face flushes towards.
inline constexpr Color kAngryFlush{0.92f, 0.3f, 0.26f, 1.0f};

/// Appends the unit meshes of a shape of `kind` and `size` (a capsule is three) placed by `world`;
/// `coarse`: with the coarse sphere and cylinder.
void appendShape(ShapeKind kind, glm::vec3 size, const Color& color, bool glow, const glm::mat4& world,
                 std::vector<ShapeDraw>& out, bool coarse = false);
/// Appends a face on the +z side of a head sphere of `size` placed by `head`: eyes; a nose (dark on a
/// figure that does not talk: an animal's); a mouth opening as `pose` says on one that does
/// (`talks`); frowning brows while angry.
void appendFace(const glm::mat4& head, glm::vec3 size, const Color& skin, const FigurePose& pose, bool talks,
                std::vector<ShapeDraw>& out);

/// Gathers what `engine` shows now on a screen of `aspect` (width / height): the last camera of
/// camerasInDrawOrder (its field of view and clip distances), the first enabled directional Light on
/// an active object (else the default sun, white, intensity 1), every enabled Shape on an active object
/// in depth-first order, posed by `looks` (animated_looks.h):
/// - a shape under an object with an enabled Animator (the nearest such ancestor, or its own object)
///   moves with its figure's bob, sway and breath, about where that object stands;
/// - a Sphere shape on an object named "Head" in a figure is its head: it nods while the figure talks,
///   flushes while it is angry, and gets a face on its +z side, drawn after it (eyes; a nose; a mouth
///   when the controller declares a "Talk" trigger, else the nose is dark, as an animal's; brows while
///   angry);
/// - an enabled Figure on an active object is drawn as its rig's bones posed for this frame
///   (figure_drawing.h), and the shapes under it stand still with its object (a held item);
/// - under an object with an enabled CarController, the highest object on the way down that carries a
///   Cylinder shape is a wheel (at any depth, so a car's look can be a prefab under it): it and the
///   shapes under it spin with the car's distanceRolled() over its wheelRadius, and steer when it sits
///   ahead of the car's middle (+z), by wheelSteerDegrees of steerAngle() for its side;
/// - a shape under what the seen camera's follow rig follows (followed_target.h) whose meshes' boxes
///   reach within the near clip plus kFigureClearance of the camera is left out, all its meshes; of a
///   rigged Figure there, each such mesh but the head's and what hangs from it (the follow camera hides
///   those whole: Figure::hideHead);
/// - a shape under a prop's descendant that a swing motion names turns about that descendant's vertical
///   axis while the motion runs;
/// - every enabled point Light on an active object is a candidate for selectPointLights.
FrameScene collectFrameScene(const Engine& engine, float aspect, FrameLooks& looks);
/// The same for one image on its own: every figure as it looks in the first frame it is drawn.
FrameScene collectFrameScene(const Engine& engine, float aspect);

}  // namespace hd
