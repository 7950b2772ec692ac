// What a window draws, checked without OpenGL: the frame's camera, sun and shapes gathered from the
// engine, the unit meshes, the keyboard as a virtual input device and the --size option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/animation_system.h"
#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/view/light.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/third_person_camera.h"
#include "platform/view/shape.h"
#include "render/gl/frame_scene.h"
#include "render/input/keyboard_device.h"
#include "render/gl/unit_meshes.h"

namespace {

using hd::UnitMesh;

// Compares by the length of the difference, so eps bounds the distance between the two points and
// not the error on each axis. A NaN in either vector makes the comparison false, so it fails the
// check and does not slip through.
void expectNear(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
  EXPECT_LT(glm::length(got - want), eps) << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                          << ", " << want.y << ", " << want.z << ")";
}

// Where a world point lands in normalised device coordinates (-1..1 on each axis).
glm::vec3 ndc(const hd::FrameScene& s, glm::vec3 world) {
  // The division by w turns clip space into device coordinates. It needs a point off the plane
  // through the camera, where w is 0 under a perspective projection.
  const glm::vec4 clip = s.projection * s.view * glm::vec4(world, 1.0f);
  return glm::vec3(clip) / clip.w;
}

// The object has no parent, so its local position and yaw (degrees about y) are also those in the
// world. The returned Ref lets the caller change the lens after the component has been added.
hd::Ref<hd::Camera> addCamera(hd::Engine& e, const char* name, float depth, glm::vec3 at, float yaw) {
  hd::ObjectRef o = e.createObject(name);
  o->transform().setLocalPosition(at);
  o->transform().setLocalEulerAngles({0, yaw, 0});
  auto camera = o->addComponent<hd::Camera>();
  camera->depth = depth;
  return camera;
}

TEST(FrameScene, TheLastCameraInDrawOrderIsSeenWithItsFieldOfViewAndFarClip) {
  hd::Engine e;
  EXPECT_FALSE(hd::collectFrameScene(e, 1.5f).hasCamera) << "no camera: only the sky";

  // The camera with the higher depth is created first, so a scene that took the last camera
  // created, and not the last by depth, would show Tps and fail the position check below.
  auto seen = addCamera(e, "Cutscene", 1, {10, 2, 0}, 90);  // looks along +x; its right is -z
  seen->fieldOfView = 40;
  seen->farClip = 50;
  seen->nearClip = 0.5f;
  addCamera(e, "Tps", 0, {0, 0, 0}, 0);
  // The aspect ratio of 2 is wider than high on purpose: it makes the horizontal extent differ
  // from the vertical one, which the last check relies on.
  const hd::FrameScene s = hd::collectFrameScene(e, 2.0f);
  ASSERT_TRUE(s.hasCamera);
  expectNear(s.cameraPosition, {10, 2, 0});
  EXPECT_FLOAT_EQ(s.farClip, 50);

  const glm::vec3 ahead(20, 2, 0);  // 10 units along its forward
  // The wanted z is taken from the result itself, so this compares x and y alone: a point straight
  // ahead must land in the middle of the screen.
  expectNear(ndc(s, ahead), {0, 0, ndc(s, ahead).z});
  // The camera stands at x = 10 and looks along +x, so its far clip of 50 lies at x = 60 and its
  // near clip of 0.5 at x = 10.5.
  EXPECT_NEAR(ndc(s, {60, 2, 0}).z, 1.0f, 1e-4f) << "the far clip is at depth 1";
  EXPECT_NEAR(ndc(s, {10.5f, 2, 0}).z, -1.0f, 1e-4f) << "the near clip is at depth -1";
  // Half of the 40 degree field is 20 degrees, which at 10 units ahead reaches 10 * tan(20) =
  // about 3.64 up. With an aspect of 2 the right edge is twice that, about 7.28 along -z.
  const float up = 10 * std::tan(glm::radians(20.0f));
  EXPECT_NEAR(ndc(s, ahead + glm::vec3(0, up, 0)).y, 1.0f, 1e-4f) << "half the field of view reaches the top edge";
  EXPECT_NEAR(ndc(s, ahead + glm::vec3(0, 0, -2 * up)).x, 1.0f, 1e-4f)
      << "the camera's right (-z here) is the screen's right, as wide as the aspect makes it";
}

TEST(FrameScene, TheSunIsTheFirstEnabledDirectionalLightOnAnActiveObject) {
  hd::Engine e;
  // With no light in the engine the scene falls back to a default direction and a
  // default-constructed colour, so the drawing code has a sun to use.
  expectNear(hd::collectFrameScene(e, 1).lightDirection, hd::defaultLightDirection());
  EXPECT_EQ(hd::collectFrameScene(e, 1).lightColor, hd::Color{});

  auto add = [&](const char* name, hd::LightType type, glm::vec3 angles) {
    hd::ObjectRef o = e.createObject(name);
    o->transform().setLocalEulerAngles(angles);
    auto light = o->addComponent<hd::Light>();
    light->type = type;
    return light;
  };
  // The three lights before the sun each fail one condition: the wrong type, a disabled component,
  // an inactive object. They come first so that dropping one of those conditions would pick the
  // wrong light; Moon comes after to show that the first match wins.
  add("Lamp", hd::LightType::Point, {90, 0, 0});
  add("Off", hd::LightType::Directional, {0, 90, 0})->setEnabled(false);
  add("Hidden", hd::LightType::Directional, {0, 90, 0})->object().setActive(false);
  // Light shines along the object's forward axis, +z at rest. A yaw of -90 degrees turns it to -x,
  // hence the wanted direction (-1, 0, 0).
  auto sun = add("Sun", hd::LightType::Directional, {0, -90, 0});
  sun->color = {1, 0.5f, 0.25f, 1};
  sun->intensity = 0.7f;
  add("Moon", hd::LightType::Directional, {0, 180, 0});

  const hd::FrameScene s = hd::collectFrameScene(e, 1);
  expectNear(s.lightDirection, {-1, 0, 0});
  EXPECT_EQ(s.lightColor, (hd::Color{1, 0.5f, 0.25f, 1}));
  EXPECT_FLOAT_EQ(s.lightIntensity, 0.7f);
}

TEST(FrameScene, ShapesBecomeUnitMeshesScaledToTheirSizeInTheirObjectsSpace) {
  hd::Engine e;
  // Each object sits at (1, 2, 3) with scale 2, so a point p of the sized shape must land at
  // origin + 2 * p. The checks below spell out that sum, which shows that both the shape's size
  // and the object's transform reach the model matrix.
  auto add = [&](const char* name, hd::ShapeKind kind, glm::vec3 size) {
    hd::ObjectRef o = e.createObject(name);
    o->transform().setLocalPosition({1, 2, 3});
    o->transform().setLocalScale({2, 2, 2});
    auto shape = o->addComponent<hd::Shape>();
    shape->kind = kind;
    shape->size = size;
    shape->color = {0, 1, 0, 1};
    return shape;
  };
  // The order of these calls fixes the indices used below: Box is 0, Pill 1 to 3, Squat 4, Floor 5
  // and Flat 6. Off and Hidden give no entry, so an object added in between shifts the later ones.
  add("Box", hd::ShapeKind::Box, {1, 2, 3});
  add("Off", hd::ShapeKind::Box, {1, 1, 1})->setEnabled(false);
  add("Hidden", hd::ShapeKind::Box, {1, 1, 1})->object().setActive(false);
  add("Pill", hd::ShapeKind::Capsule, {1, 3, 1});
  add("Squat", hd::ShapeKind::Capsule, {2, 1, 2});
  add("Floor", hd::ShapeKind::Plane, {4, 7, 6});
  add("Flat", hd::ShapeKind::Cylinder, {1, 0, 1});

  const hd::FrameScene s = hd::collectFrameScene(e, 1);
  std::vector<UnitMesh> meshes;
  for (auto& d : s.shapes) meshes.push_back(d.mesh);
  // An ASSERT, because the checks after it index s.shapes up to 6 and would read past the end if
  // an entry were absent.
  ASSERT_THAT(meshes, testing::ElementsAre(UnitMesh::Box, UnitMesh::Cylinder, UnitMesh::Sphere, UnitMesh::Sphere,
                                           UnitMesh::Sphere, UnitMesh::Plane, UnitMesh::Cylinder));
  // Sends a point of the unit mesh through the model matrix. Unit meshes reach from -0.5 to 0.5,
  // so 0.5 on an axis stands for half the size there.
  auto corner = [&](size_t i, glm::vec3 local) { return glm::vec3(s.shapes[i].model * glm::vec4(local, 1)); };
  const glm::vec3 origin(1, 2, 3);
  // Size (1, 2, 3) has its corner at (0.5, 1, 1.5); doubled by the scale and moved by the origin
  // it is (2, 4, 6).
  expectNear(corner(0, {0.5f, 0.5f, 0.5f}), origin + 2.0f * glm::vec3(0.5f, 1, 1.5f));
  EXPECT_EQ(s.shapes[0].color, (hd::Color{0, 1, 0, 1}));
  // The capsule: a body 2 high (3 less its width) and round ends 1 across centred 1 above and below.
  expectNear(corner(1, {0, 0.5f, 0}), origin + 2.0f * glm::vec3(0, 1, 0));
  // The upper sphere is centred 1 above the middle with radius 0.5, so its top is at 1.5; doubled
  // and added to the origin's 2, that is y = 5.
  expectNear(corner(2, {0, 0.5f, 0}), origin + 2.0f * glm::vec3(0, 1.5f, 0));  // the top: half the height
  expectNear(corner(3, {0, -0.5f, 0}), origin + 2.0f * glm::vec3(0, -1.5f, 0));
  // A capsule lower than it is wide is one squashed sphere of its size.
  expectNear(corner(4, {0.5f, 0.5f, 0.5f}), origin + 2.0f * glm::vec3(1, 0.5f, 1));
  expectNear(corner(5, {0.5f, 0, 0.5f}), origin + 2.0f * glm::vec3(2, 0, 3));  // a plane's size.y is unused
  // The determinant of the upper 3 x 3 part is 0 as soon as one axis is scaled to nothing, and
  // such a matrix has no inverse. The cylinder of height 0 must therefore be given some thickness.
  EXPECT_GT(std::abs(glm::determinant(glm::mat3(s.shapes[6].model))), 0.0f) << "a zero extent stays drawable";
}

TEST(FrameScene, WhatLiesLevelAndFlatCastsNoShadow) {
  struct Case {
    const char* name;
    hd::ShapeKind kind;
    glm::vec3 size;
    float tiltDegrees;  // about x
    bool casts;
  };
  // The three level planes differ only in area, which shows that size does not matter to the rule.
  // The rug at 0.02 and the low box at 0.2 bracket the height at which a level box starts to cast.
  const Case cases[] = {
      {"level plane 8 x 8", hd::ShapeKind::Plane, {8, 1, 8}, 0, false},
      {"level plane 1 x 1", hd::ShapeKind::Plane, {1, 1, 1}, 0, false},
      {"level plane 40 x 40", hd::ShapeKind::Plane, {40, 1, 40}, 0, false},
      {"plane tilted 30 degrees", hd::ShapeKind::Plane, {8, 1, 8}, 30, true},
      {"plane standing up", hd::ShapeKind::Plane, {2, 1, 2}, 90, true},
      {"rug 3 x 0.02 x 2", hd::ShapeKind::Box, {3, 0.02f, 2}, 0, false},
      {"upright box", hd::ShapeKind::Box, {1, 2, 1}, 0, true},
      {"low box 1 x 0.2 x 1", hd::ShapeKind::Box, {1, 0.2f, 1}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps the earlier shapes out, so entry 0 is the one under test.
    hd::Engine e;
    hd::ObjectRef o = e.createObject(c.name);
    o->transform().setLocalEulerAngles({c.tiltDegrees, 0, 0});
    auto shape = o->addComponent<hd::Shape>();
    shape->kind = c.kind;
    shape->size = c.size;
    const hd::FrameScene s = hd::collectFrameScene(e, 1);
    ASSERT_EQ(s.shapes.size(), 1u);
    EXPECT_EQ(s.shapes[0].castsShadow, c.casts);
  }
}

TEST(FrameScene, TheFollowedFiguresPartsTheCameraCameTooCloseToAreLeftOut) {
  // A figure whose head is a hand's width from the camera, its body well clear; a lamp beside the head
  // belongs to nobody.
  hd::Engine e;
  // The figure itself has no Shape; body and head count as its parts because they are its
  // children.
  auto figure = e.createObject("Mother");
  auto shape = [&](const char* name, hd::SceneObject* parent, glm::vec3 at, glm::vec3 size) {
    auto o = e.createObject(name, parent);
    o->transform().setPosition(at);
    auto s = o->addComponent<hd::Shape>();
    s->kind = hd::ShapeKind::Sphere;
    s->size = size;
    return o;
  };
  // The body is 1 high around y = 0.6, so its top is at 1.1, half a metre below the camera at 1.6.
  shape("Body", figure.get(), {0, 0.6f, 0}, {0.5f, 1.0f, 0.5f});
  // The head's radius is 0.175 and its centre is 0.35 from the camera, which leaves 0.175 between
  // its surface and the eye.
  shape("Head", figure.get(), {0, 1.6f, 0}, {0.35f, 0.35f, 0.35f});
  // The lamp's surface is nearer to the camera than the head's, about 0.155 away. It must still be
  // drawn, which shows that closeness alone does not hide a shape: it has to belong to the
  // followed figure.
  shape("Lamp", nullptr, {0.05f, 1.6f, -0.1f}, {0.2f, 0.2f, 0.2f});
  auto camera = addCamera(e, "Tps", 0, {0, 1.6f, -0.35f}, 0);
  const size_t all = hd::collectFrameScene(e, 1.5f).shapes.size();
  ASSERT_EQ(all, 3u) << "with no follow rig on the camera everything is drawn";

  // Setting the rig's target is what ties the camera to a figure. The same scene, with nothing
  // moved, now loses the head.
  camera->object().addComponent<hd::ThirdPersonCamera>()->target = figure;
  hd::FrameScene s = hd::collectFrameScene(e, 1.5f);
  ASSERT_EQ(s.shapes.size(), 2u) << "the head, at the near plane, is left out";
  EXPECT_NEAR(s.shapes[0].model[3].y, 0.6f, 1e-4f) << "the body, half a metre off, stays";

  camera->object().transform().setPosition({0, 1.6f, -2.0f});
  EXPECT_EQ(hd::collectFrameScene(e, 1.5f).shapes.size(), all) << "from a normal distance the whole figure shows";
}

// A rigged figure the camera follows: its head goes or stays whole by Figure::hideHead (which the follow
// camera sets), whatever the mesh rule would say; its other parts still go mesh by mesh.
TEST(FrameScene, AFollowedRiggedFiguresHeadIsHiddenByItsOwnSwitchAndItsOtherPartsByTheMeshRule) {
  hd::Engine e;
  // The engine takes ownership of the system and hands back a reference to the base type; the cast
  // is needed to reach rigs().
  auto& animation = static_cast<hd::AnimationSystem&>(e.addSystem(std::make_unique<hd::AnimationSystem>()));
  // The head bone sits 0.7 above hips at 0.9 and its sphere is centred 0.1 higher, so the middle
  // of the head is at y = 1.7. The camera positions in the table below use 1.7 for the head and
  // 0.9 for the hips.
  ASSERT_TRUE(animation.rigs().loadText("blocky", R"({"height": 1.8, "hips": "hips", "head": "head",
      "bones": [{"name": "hips", "at": [0, 0.9, 0], "kind": "Box", "size": [0.3, 0.2, 0.2], "color": "body"},
                {"name": "head", "parent": "hips", "at": [0, 0.7, 0], "kind": "Sphere", "size": [0.25, 0.25, 0.25], "center": [0, 0.1, 0], "color": "body"}],
      "looks": {"plain": {"colors": {"body": "#808080"}}}})",
                                        "figures/blocky.json", e.log()));
  auto mother = e.createObject("Mother");
  auto figure = mother->addComponent<hd::Figure>();
  figure->setRigName("blocky");
  figure->setLookName("plain");
  auto camera = addCamera(e, "Tps", 0, {0, 1.0f, -4.0f}, 0);
  camera->object().addComponent<hd::ThirdPersonCamera>()->target = mother;
  // Counted from 4 metres away with the head shown, so this is the full figure. The rig lists two
  // bones; the eyes and the nose are added by the figure.
  const size_t all = hd::collectFrameScene(e, 1.5f).shapes.size();
  ASSERT_EQ(all, 1u + 4u) << "the hips; the head, its two eyes and its nose";
  const struct {
    const char* what;
    glm::vec3 camera;
    bool hideHead;
    size_t drawn;
  } cases[] = {
      {"next to the head, not hidden: the camera's call", {0, 1.7f, -0.3f}, false, all},
      {"next to the head, hidden", {0, 1.7f, -0.3f}, true, 1},
      {"far off, hidden", {0, 1.0f, -4.0f}, true, 1},
      {"next to the hips: they go, the head stays", {0, 0.9f, -0.3f}, false, all - 1},
  };
  // Both the position and the switch are set on each pass, so no case depends on the one before.
  // No frame runs here, which keeps the follow camera from overwriting hideHead.
  for (const auto& c : cases) {
    camera->object().transform().setPosition(c.camera);
    figure->hideHead = c.hideHead;
    EXPECT_EQ(hd::collectFrameScene(e, 1.5f).shapes.size(), c.drawn) << c.what;
  }
}

TEST(UnitMeshes, EachFillsTheUnitCubeWithOutwardNormalsAndValidTriangles) {
  for (UnitMesh kind : {UnitMesh::Box, UnitMesh::Sphere, UnitMesh::Cylinder, UnitMesh::Plane}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const hd::MeshData m = hd::buildUnitMesh(kind);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both; an empty vertex list would
    // leave them so and fail the checks on the extent.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const hd::MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
      // A plane needs the exact normal. Its vertices have y = 0, so the dot product used for the
      // solids would be 0 for a normal pointing down as well. The solids are centred on the
      // origin, which makes a vertex's position point outward.
      if (kind == UnitMesh::Plane) expectNear(v.normal, {0, 1, 0});
      else EXPECT_GE(glm::dot(v.normal, v.position), 0.0f) << "normals point out of the solid";
    }
    const float flat = kind == UnitMesh::Plane ? 0.0f : 0.5f;
    expectNear(lo, {-0.5f, -flat, -0.5f}, 1e-5f);
    expectNear(hi, {0.5f, flat, 0.5f}, 1e-5f);
    for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                      c = m.vertices[m.indices[t + 2]].position;
      // A sphere's top and bottom rings have triangles of no area at the poles.
      if (kind != UnitMesh::Sphere) {
        // The cross product of two edges is as long as twice the triangle's area, so it is 0 for
        // repeated or collinear corners.
        EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 0.0f) << "triangle " << t / 3 << " has no area";
      }
    }
  }
}

TEST(KeyboardDevice, KeysGiveTheAxesAndPressTheVirtualButtonsOncePerKeyDown) {
  hd::KeyboardDevice keys;
  hd::InputSample sample;
  // The second argument tells whether the desktop is repeating a key already down. W and Left give
  // axes and no button; Return and the keypad's Enter give two buttons, "A" and then "Enter".
  keys.keyDown(SDL_SCANCODE_W, false);
  keys.keyDown(SDL_SCANCODE_LEFT, false);
  keys.keyDown(SDL_SCANCODE_E, false);
  keys.keyDown(SDL_SCANCODE_E, true);  // held: the desktop repeats it
  keys.keyDown(SDL_SCANCODE_RETURN, false);
  keys.keyDown(SDL_SCANCODE_ESCAPE, false);
  keys.keyDown(SDL_SCANCODE_Q, false);
  // The keys a keypad on the screen takes: digits on the main row and the number pad, Backspace.
  keys.keyDown(SDL_SCANCODE_1, false);
  keys.keyDown(SDL_SCANCODE_0, false);
  keys.keyDown(SDL_SCANCODE_KP_7, false);
  keys.keyDown(SDL_SCANCODE_KP_0, false);
  keys.keyDown(SDL_SCANCODE_BACKSPACE, false);
  keys.keyDown(SDL_SCANCODE_KP_ENTER, false);
  // Presses come out in the order the keys went down, and two keys for one button stay two
  // entries: E and Return both give "A", the main 0 and the keypad's 0 both "Digit0".
  keys.sample(sample);
  EXPECT_THAT(sample.pressed, testing::ElementsAre("A", "A", "Enter", "Back", "Digit1", "Digit0", "Digit7", "Digit0",
                                                   "Backspace", "A", "Enter"));
  EXPECT_EQ(sample.movement, (hd::MovementAxes{-1, 1}));
  EXPECT_EQ(sample.drive, (hd::DriveAxes{1, -1}));

  hd::InputSample next;
  // W and S together give 0 on the vertical axis and on the throttle. With Left released and D
  // down, the horizontal axis and the steering swing from -1 to 1.
  keys.keyDown(SDL_SCANCODE_S, false);  // with W held: they cancel
  keys.keyUp(SDL_SCANCODE_LEFT);
  keys.keyDown(SDL_SCANCODE_D, false);
  keys.sample(next);
  EXPECT_TRUE(next.pressed.empty()) << "a press is reported once";
  EXPECT_EQ(next.movement, (hd::MovementAxes{1, 0}));
  EXPECT_EQ(next.drive, (hd::DriveAxes{0, 1}));

  hd::InputSample unfocused;
  // D is still down here, so without the release the axes would go on reading 1 to the right.
  keys.releaseAll();
  keys.sample(unfocused);
  EXPECT_EQ(unfocused.movement, hd::MovementAxes{});
  EXPECT_EQ(unfocused.drive, hd::DriveAxes{});
}

// A tap shorter than a frame (down and up between two samples, as xdotool's `key` sends it) reads held
// at the next sample only; a key already held is not tapped again by the desktop's repeats.
TEST(KeyboardDevice, ATapBetweenTwoSamplesReadsHeldAtTheNextOnly) {
  hd::KeyboardDevice keys;
  // Taking a sample changes the device's state, since it uses up the pending taps. Two calls in a
  // row are therefore two successive frames and may differ.
  auto sampled = [&keys] {
    hd::InputSample sample;
    keys.sample(sample);
    return sample.movement;
  };
  keys.keyDown(SDL_SCANCODE_DOWN, false);
  keys.keyUp(SDL_SCANCODE_DOWN);
  EXPECT_EQ(sampled(), (hd::MovementAxes{0, -1}));
  EXPECT_EQ(sampled(), hd::MovementAxes{}) << "one frame of it";

  keys.keyDown(SDL_SCANCODE_A, false);
  // This sample uses up the first press of A, so what follows tests the repeat alone: if it
  // counted as a tap, the next sample would read -1 again.
  EXPECT_EQ(sampled(), (hd::MovementAxes{-1, 0}));
  keys.keyDown(SDL_SCANCODE_A, true);
  keys.keyUp(SDL_SCANCODE_A);
  EXPECT_EQ(sampled(), hd::MovementAxes{}) << "a repeat of a held key is no new tap";

  keys.keyDown(SDL_SCANCODE_D, false);
  keys.keyUp(SDL_SCANCODE_D);
  keys.releaseAll();  // the focus went: nothing held, nothing tapped
  EXPECT_EQ(sampled(), hd::MovementAxes{});
}

TEST(CommandOptions, WindowSizeIsWidthTimesHeightInPixels) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // The accepted range is 1 to 16384 on each side, tested on both sides of its ends (0 and 16385
  // are refused). The rest shows that the whole text must match: no blank, sign, third number or
  // capital X.
  for (const Case& c : std::vector<Case>{{"320x240", true, 320, 240},
                                         {"1x16384", true, 1, 16384},
                                         {"0x240", false, 0, 0},
                                         {"320x16385", false, 0, 0},
                                         {"320", false, 0, 0},
                                         {"320x", false, 0, 0},
                                         {"x240", false, 0, 0},
                                         {"320x240x2", false, 0, 0},
                                         {" 320x240", false, 0, 0},
                                         {"+320x240", false, 0, 0},
                                         {"320X240", false, 0, 0}}) {
    SCOPED_TRACE(c.text);
    // -1 is no valid size, so finding it afterwards proves that a refused text left both outputs
    // alone. The zeros in the refused rows are not compared.
    int width = -1, height = -1;
    EXPECT_EQ(hd::parseWindowSize(c.text, width, height), c.ok);
    EXPECT_EQ(width, c.ok ? c.width : -1) << "unchanged unless it reads";
    EXPECT_EQ(height, c.ok ? c.height : -1);
  }
}

}  // namespace
