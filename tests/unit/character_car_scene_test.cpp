/*
 * Loads a street scene from JSON text and runs it for two seconds, checking that component types,
 * field values and references between objects arrive in the live world as written. The types are
 * registered and the physics system added before the load. The test then steers the character and
 * the car through their controllers and compares where they and their cameras end up with the
 * numbers in the scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/packages/car_camera.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/packages/third_person_camera.h"
#include "platform/physics/physics_system.h"
#include "platform/core/platform_types.h"
#include "scene_fixture.h"

namespace {

// A character and a car with their cameras, as a scene file sets them up.
constexpr const char* kStreet = R"({
  "scene": "Street",
  "objects": [
    { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
    { "id": "mother", "name": "Mother", "transform": { "position": [-10, 0, 0] },
      "components": [ { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0] },
                      { "type": "CharacterController", "walkSpeed": 3, "runSpeed": 6 } ] },
    { "name": "TpsCamera", "components": [ { "type": "Camera" },
        { "type": "ThirdPersonCamera", "target": "#mother", "distance": 5, "smoothing": 0 } ] },
    { "id": "car", "name": "Car", "transform": { "position": [10, 0.1, 0] },
      "components": [ { "type": "BoxCollider", "size": [1.8, 0.9, 4.2], "center": [0, 0.85, 0] },
                      { "type": "RigidBody", "mass": 1200 },
                      { "type": "CarController", "startupDelay": 0.5, "maxMotorForce": 6000 } ] },
    { "name": "CarCamera", "components": [ { "type": "Camera" },
        { "type": "CarCamera", "playerCar": "#car.CarController", "smoothing": 0 } ] }
  ]
})";

TEST(CharacterCarScene, AScenesCharacterCarAndCamerasWorkAsWritten) {
  // The loader looks components up by the type names in the JSON, so the types have to be
  // registered first.
  hd::registerPlatformTypes();
  scenetest::SceneEngine s;
  s.engine.addSystem(std::make_unique<hd::PhysicsSystem>(s.engine));
  s.content.write("scenes/street.json", kStreet);
  // The assertion stops the test before the lookups below, and the message prints the errors the
  // load produced.
  ASSERT_TRUE(s.engine.scenes().loadNow("Street")) << ::testing::PrintToString(s.errors());

  auto& mother = s.get<hd::CharacterController>("Mother");
  auto& car = s.get<hd::CarController>("Car");
  EXPECT_EQ(mother.walkSpeed, 3.0f);
  EXPECT_EQ(car.startupDelay, 0.5f);
  // Addresses are compared: the reference "#car.CarController" must lead to the very component on
  // the car, not to an equal copy.
  EXPECT_EQ(s.get<hd::CarCamera>("CarCamera").playerCar.get(), &car);

  mother.setMoveInput({0, 0.5f});
  car.setDriveInput(1, 0);
  const hd::TypeInfo* type = hd::TypeRegistry::instance().find("CarController");
  type->findOperation("StartEngine")->call(car, {});
  // 120 frames are two seconds. The start-up delay takes half a second of that, which leaves the
  // car 1.5 seconds to pass 15 km/h.
  for (int i = 0; i < 120; ++i) s.engine.runFrame(1.0 / 60);

  const glm::vec3 walked = mother.object().transform().position();
  // Half the axis gives walkSpeed, so the character covers 3 m/s times 2 s = 6 m, along +z because
  // her camera looks that way.
  EXPECT_NEAR(walked.z, 6.0f, 0.15f) << "two seconds at walkSpeed 3";
  EXPECT_NEAR(walked.y, 0.0f, 0.005f);
  EXPECT_GT(car.speedKmh(), 15.0f);
  // A smoothing of 0 leaves no lag behind a moving target, so the camera can be expected right in
  // its place: the scene's distance of 5 behind her and 2 up.
  EXPECT_LT(glm::length(s.engine.find("TpsCamera")->transform().position() - (walked + glm::vec3(0, 2, -5))), 1e-3f);
  const glm::vec3 driven = car.object().transform().position();
  EXPECT_LT(glm::length(s.engine.find("CarCamera")->transform().position() - (driven + glm::vec3(0, 2.5f, -6))),
            0.05f);
  // Checked at the end, so that it covers errors from running the scene as well as from loading
  // it.
  EXPECT_EQ(s.errors(), std::vector<std::string>{});
}

}  // namespace
