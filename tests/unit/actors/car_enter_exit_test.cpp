// Getting in and out of the player's car: the enter button beside the car, the hand-over there and
// back with every object it switches, the button around the speed limit while driving (and the notice
// to slow down that a press above it shows), a companion
// riding along as the seated figure, the father's figure at the wheel when he drives, and the
// third-person camera's far clip from "CamFar" zones; the button's prompt and the door's swing at each
// hand-over.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_world.h"
#include "actors/v_car_enter_exit_manager.h"
#include "actors/v_enter_exit_car.h"
#include "core/check_level_task.h"
#include "core/game_manager.h"
#include "core/level_handler.h"
#include "platform/core/scene_object.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/packages/hud_navigation.h"
#include "platform/packages/hud_player_controller.h"
#include "platform/packages/screen_control.h"
#include "platform/packages/steering_wheel.h"
#include "platform/packages/third_person_camera.h"
#include "platform/view/camera.h"

using actorstest::ActorWorld;

namespace {

struct CarWorld : ActorWorld {
  hd::Ref<game::VCarEnterExitManager> manager;
  hd::ObjectRef car, mom, momCamera, carCamera, carControls, walkControls, enterButton, getOut, seatedMother,
      seatedFather, son, sonSpot;
  hd::Ref<hd::CarController> carController;
  hd::Ref<hd::HudNavigation> hud;
  hd::Ref<hd::ScreenControl> prompt;
  hd::Ref<hd::Animator> door;

  CarWorld() {
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    hud = engine.createObject("HudNavigation")->addComponent<hd::HudNavigation>();
    carControls = engine.createObject("CarControls");
    carControls->setActive(false);
    walkControls = engine.createObject("WalkControls");
    enterButton = engine.createObject("EnterButton");
    enterButton->setActive(false);
    prompt = enterButton->addComponent<hd::ScreenControl>();
    prompt->input = "A";
    carCamera = engine.createObject("CarCameraRig");
    carCamera->addComponent<hd::CarCamera>();
    engine.createObject("Lens", carCamera.get())->addComponent<hd::Camera>();

    hd::ObjectRef managerObject = engine.createObject("CarManager");
    managerObject->setActive(false);
    manager = managerObject->addComponent<game::VCarEnterExitManager>();
    manager->CarCamera = carCamera;
    manager->CarControlls = carControls;
    manager->playerControlls = walkControls;
    managerObject->setActive(true);

    // The character: a capsule walking on the floor, with its own follow camera.
    mom = engine.createObject("Mom");
    mom->setTag("Player");
    mom->transform().setPosition({-6, 0, 0});
    auto capsule = mom->addComponent<hd::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    mom->addComponent<hd::CharacterController>();
    mom->addComponent<hd::HudPlayerController>();
    momCamera = engine.createObject("Camera", mom.get());
    momCamera->addComponent<hd::Camera>();
    momCamera->addComponent<hd::ThirdPersonCamera>()->target = mom;
    hud->playerController = mom;
    hud->playerCamera = momCamera->getComponent<hd::Camera>();

    // The car, parked facing +z, with a trigger volume around it and the get-out point inside it.
    car = engine.createObject("Car");
    car->setActive(false);
    auto body = car->addComponent<hd::BoxCollider>();
    body->size = {1.8f, 1.1f, 4.2f};
    body->center = {0, 0.75f, 0};
    car->addComponent<hd::RigidBody>()->mass = 1200.0f;
    carController = car->addComponent<hd::CarController>();
    carController->startupDelay = 0.0f;
    car->addComponent<hd::HudPlayerController>()->setEnabled(false);
    auto around = car->addComponent<hd::BoxCollider>();
    around->isTrigger = true;
    around->size = {4.4f, 2.0f, 5.0f};
    around->center = {0, 1.0f, 0};
    auto trigger = car->addComponent<game::VEnterExitCar>();
    trigger->EnterButton = enterButton;
    getOut = engine.createObject("GetOut", car.get());
    getOut->transform().setLocalPosition({-1.6f, 0, 0.3f});
    getOut->transform().setLocalEulerAngles({0, -90, 0});
    trigger->GetInOutPos = getOut;
    seatedMother = engine.createObject("SeatedMother", car.get());
    seatedMother->setActive(false);
    seatedFather = engine.createObject("SeatedFather", car.get());
    seatedFather->setActive(false);
    manager->dummyMother = seatedMother;
    manager->dummyFather = seatedFather;
    // The car's look, a prop whose "Door" trigger swings the driver's door.
    engine.findSystem<hd::AnimationSystem>()->library().add({"car_look", {{"Door", hd::ParameterKind::Trigger}}, {{"Door", "DriverDoor", 1.0f}}});
    door = engine.createObject("Look", car.get())->addComponent<hd::Animator>();
    door->setControllerName("car_look");
    car->setActive(true);
    frames(3);
  }

  void walkTo(glm::vec3 at) {
    mom->transform().setPosition(at);
    frames(3);
  }
  void pressA() {
    input->press("A");
    frames(1);
  }
  /// Gives the manager a slow-down notice (shown off) and gets the mother into the car; the notice.
  hd::ObjectRef seatedWithSlowDownNotice() {
    hd::ObjectRef notice = engine.createObject("SlowDown");
    notice->setActive(false);
    manager->slowDownNotice = notice;
    walkTo({-2.0f, 0, 0});
    pressA();
    return notice;
  }
  /// Frames with the given throttle until `done` holds (at most `limit`).
  template <class F>
  void driveUntil(float throttle, F done, int limit = 60 * 20) {
    input->setDrive({throttle, 0.0f});
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    input->setDrive({0.0f, 0.0f});
  }
  size_t doorSwings() const { return door->triggerHistory().size(); }
  bool kinematic() const { return car->getComponent<hd::RigidBody>()->isKinematic; }
  bool carMarked() const { return car->getComponent<hd::HudPlayerController>()->enabled(); }
  bool momMarked() const { return mom->getComponent<hd::HudPlayerController>()->enabled(); }
};

TEST(CarEnterExit, TheParkedCarIsTheManagersWithItsEngineOffAndItsBodyKinematic) {
  CarWorld w;
  EXPECT_EQ(w.manager->Car, w.carController);
  EXPECT_TRUE(w.kinematic());
  EXPECT_FALSE(w.carController->engineRunning());
  EXPECT_FALSE(w.carCamera->activeSelf()) << "the car camera is off before the first frame";
}

TEST(CarEnterExit, TheButtonShowsBesideTheCarAndHidesAwayFromIt) {
  CarWorld w;
  w.walkTo({-2.0f, 0, 0});
  EXPECT_TRUE(w.enterButton->activeSelf());
  EXPECT_TRUE(w.manager->canEnterExit);
  EXPECT_EQ(w.manager->player, w.mom);
  EXPECT_EQ(w.manager->GetInOutPos, w.getOut);
  w.walkTo({-8, 0, 0});
  EXPECT_FALSE(w.enterButton->activeSelf());
  EXPECT_FALSE(w.manager->canEnterExit);
  w.pressA();
  EXPECT_FALSE(w.manager->InVehical) << "away from the car the button does nothing";
}

TEST(CarEnterExit, GettingInAndOutSwitchesEveryObjectThereAndBack) {
  CarWorld w;
  w.walkTo({-2.0f, 0, 0});
  w.pressA();
  ASSERT_TRUE(w.manager->InVehical);
  // Driving: the car camera, the driving controls, the seated mother, a dynamic car with its engine
  // on, the HUD's player is the car; the character and its camera are off.
  EXPECT_TRUE(w.carCamera->activeInHierarchy());
  EXPECT_EQ(w.carCamera->getComponent<hd::CarCamera>()->playerCar, w.carController);
  EXPECT_FALSE(w.momCamera->activeSelf());
  EXPECT_FALSE(w.mom->activeSelf());
  EXPECT_TRUE(w.carControls->activeSelf());
  EXPECT_FALSE(w.walkControls->activeSelf());
  EXPECT_TRUE(w.seatedMother->activeSelf());
  EXPECT_FALSE(w.seatedFather->activeSelf()) << "no companion in this task";
  EXPECT_FALSE(w.kinematic());
  EXPECT_TRUE(w.carController->engineRunning());
  EXPECT_TRUE(w.carMarked());
  EXPECT_FALSE(w.momMarked());
  EXPECT_EQ(w.hud->playerController, w.car);
  EXPECT_EQ(w.hud->playerCamera, w.carCamera->getComponentInChildren<hd::Camera>(true));
  EXPECT_TRUE(w.enterButton->activeSelf()) << "at rest the button stays for getting out";

  // Drive off a little and stop.
  w.driveUntil(1.0f, [&] { return w.car->transform().position().z > 3.0f; });
  w.driveUntil(-1.0f, [&] { return w.carController->speedKmh() < 2.0f; });
  w.driveUntil(0.0f, [&] { return w.carController->speedKmh() == 0.0f; });
  const glm::vec3 stoppedAt = w.car->transform().position();
  w.pressA();
  ASSERT_FALSE(w.manager->InVehical);
  EXPECT_FALSE(w.carCamera->activeSelf());
  EXPECT_TRUE(w.mom->activeSelf());
  EXPECT_TRUE(w.momCamera->activeInHierarchy());
  EXPECT_TRUE(w.walkControls->activeSelf());
  EXPECT_FALSE(w.carControls->activeSelf());
  EXPECT_FALSE(w.seatedMother->activeSelf());
  EXPECT_TRUE(w.kinematic());
  EXPECT_FALSE(w.carController->engineRunning());
  EXPECT_FALSE(w.carMarked());
  EXPECT_TRUE(w.momMarked());
  EXPECT_EQ(w.hud->playerController, w.mom);
  EXPECT_EQ(w.hud->playerCamera, w.momCamera->getComponent<hd::Camera>());
  // The character stands at the get-out point, turned as it is.
  const glm::vec3 out = w.getOut->transform().position();
  EXPECT_NEAR(glm::distance(w.mom->transform().position(), out), 0.0f, 0.01f);
  EXPECT_NEAR(w.mom->transform().eulerAngles().y, w.getOut->transform().eulerAngles().y, 0.1f);
  EXPECT_GT(stoppedAt.z, 3.0f);

  // The get-out point is inside the car's trigger volume: the button is there, and gets back in.
  w.frames(3);
  EXPECT_TRUE(w.enterButton->activeSelf());
  w.pressA();
  EXPECT_TRUE(w.manager->InVehical);
}

// What the button says beside the car, in it and out again, and the door swinging at each hand-over
// (and at nothing else: walking up to the car or away leaves it shut).
TEST(CarEnterExit, ThePromptSaysWhatThePressDoesAndTheDoorSwingsAtEachHandOver) {
  CarWorld w;
  w.prompt->prompt = "stale";
  w.walkTo({-2.0f, 0, 0});
  EXPECT_EQ(w.prompt->prompt, "Get in");
  EXPECT_EQ(w.doorSwings(), 0u);
  w.pressA();
  ASSERT_TRUE(w.manager->InVehical);
  EXPECT_EQ(w.prompt->prompt, "Get out");
  EXPECT_EQ(w.doorSwings(), 1u);
  EXPECT_EQ(w.door->triggerHistory().back().name, "Door");
  w.frames(5);
  EXPECT_EQ(w.prompt->prompt, "Get out") << "driving keeps it";
  w.pressA();
  ASSERT_FALSE(w.manager->InVehical);
  EXPECT_EQ(w.prompt->prompt, "Get in");
  EXPECT_EQ(w.doorSwings(), 2u);
  w.walkTo({-8, 0, 0});
  w.walkTo({-2.0f, 0, 0});
  EXPECT_EQ(w.prompt->prompt, "Get in");
  EXPECT_EQ(w.doorSwings(), 2u);
}

// The steering wheel before the driver turns about its own column as the front wheels steer (its top
// to the right for a right turn), tilted as the scene set it, and what hangs from it turns with it.
TEST(CarEnterExit, TheSteeringWheelTurnsWithTheFrontWheels) {
  CarWorld w;
  hd::ObjectRef wheel = w.engine.createObject("SteeringWheel", w.car.get());
  wheel->transform().setLocalPosition({-0.4f, 1.0f, 0.5f});
  wheel->transform().setLocalEulerAngles({-25, 0, 0});
  const glm::quat tilt = wheel->transform().localRotation();
  auto turning = wheel->addComponent<hd::SteeringWheel>();
  hd::ObjectRef top = w.engine.createObject("Top", wheel.get());
  top->transform().setLocalPosition({0, 0.19f, 0});
  auto topOnCar = [&] { return glm::vec3(glm::inverse(w.car->transform().localToWorld()) * glm::vec4(top->transform().position(), 1)); };
  w.frames(2);
  EXPECT_EQ(wheel->transform().localRotation(), tilt) << "parked: straight ahead as the scene set it";
  const glm::vec3 straight = topOnCar();

  w.walkTo({-2.0f, 0, 0});
  w.pressA();
  ASSERT_TRUE(w.manager->InVehical);
  w.frames(70);  // the engine's start-up
  w.input->setDrive({0.5f, 1.0f});
  w.frames(20);
  const float steer = w.carController->steerAngle();
  ASSERT_GT(steer, 5.0f);
  w.frames(1);
  const glm::quat want = tilt * hd::steeringWheelTurn(w.carController->steerAngle(), turning->ratio);
  EXPECT_GT(std::abs(glm::dot(wheel->transform().localRotation(), want)), 1.0f - 1e-6f) << "the tilt, then the turn";
  const glm::vec3 turned = topOnCar();
  EXPECT_GT(turned.x, straight.x + 0.05f) << "the top goes right";
  EXPECT_NEAR(glm::distance(turned, glm::vec3(-0.4f, 1.0f, 0.5f)), 0.19f, 1e-3f) << "about the wheel's middle";
  // Turning about the tilted column keeps the top on the wheel's own plane.
  const glm::vec3 column = tilt * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(turned - glm::vec3(-0.4f, 1.0f, 0.5f), column), 0.0f, 1e-3f);
  // Nonsense steers nothing.
  EXPECT_EQ(hd::steeringWheelTurn(std::nanf(""), 2.0f), glm::quat(1, 0, 0, 0));
}

TEST(CarEnterExit, AboveTheSpeedLimitTheButtonHidesAndAPressOnlySaysToSlowDown) {
  CarWorld w;
  hd::ObjectRef notice = w.seatedWithSlowDownNotice();
  ASSERT_TRUE(w.manager->InVehical);
  w.driveUntil(1.0f, [&] { return w.carController->speedKmh() > 10.5f; });
  w.input->setDrive({0.3f, 0.0f});
  w.frames(1);
  ASSERT_GT(w.carController->speedKmh(), 10.0f);
  EXPECT_FALSE(w.enterButton->activeSelf());
  EXPECT_FALSE(notice->activeSelf()) << "nothing to say before a press";
  w.pressA();
  EXPECT_TRUE(w.manager->InVehical) << "the press is ignored above the limit";
  EXPECT_TRUE(notice->activeSelf()) << "the driver is told to slow down first";
  // Braking to the limit or below shows the button again, and the notice goes.
  w.driveUntil(-1.0f, [&] { return w.carController->speedKmh() <= 10.0f; });
  w.frames(1);
  EXPECT_TRUE(w.enterButton->activeSelf());
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_TRUE(w.manager->InVehical) << "the earlier press does not get the driver out later";
}

TEST(CarEnterExit, TheSlowDownNoticeGoesAfterItsTimeWhileTheCarStaysFast) {
  CarWorld w;
  hd::ObjectRef notice = w.seatedWithSlowDownNotice();
  w.manager->slowDownSeconds = 1.0f;
  w.driveUntil(1.0f, [&] { return w.carController->speedKmh() > 20.0f; });
  w.input->setDrive({0.4f, 0.0f});
  w.pressA();
  ASSERT_TRUE(notice->activeSelf());
  w.frames(50);
  EXPECT_TRUE(notice->activeSelf()) << "still there before its second is over";
  w.frames(15);
  ASSERT_GT(w.carController->speedKmh(), 10.0f);
  EXPECT_FALSE(notice->activeSelf());
}

// As a level ends every player is hidden, the car with its driver still in it, and the end screen's
// Next answers "A" too: the hidden car's last speed neither gets the driver out (the character shown
// again behind the end screen) nor asks them to slow down, and its button does not stay.
TEST(CarEnterExit, ACarSwitchedOffWithItsDriverInIsNotLeftAndAsksNothing) {
  const struct {
    const char* what;
    float throttle;  // driven to above the limit, or left standing
  } cases[] = {{"hidden while fast", 1.0f}, {"hidden while standing", 0.0f}};
  for (const auto& c : cases) {
    CarWorld w;
    hd::ObjectRef notice = w.seatedWithSlowDownNotice();
    ASSERT_TRUE(w.manager->InVehical) << c.what;
    if (c.throttle > 0) w.driveUntil(c.throttle, [&] { return w.carController->speedKmh() > 20.0f; });
    w.car->setActive(false);
    w.frames(1);
    w.pressA();
    w.frames(1);
    EXPECT_TRUE(w.manager->InVehical) << c.what;
    EXPECT_FALSE(w.mom->activeSelf()) << c.what << ": the character stays hidden";
    EXPECT_FALSE(notice->activeSelf()) << c.what;
    EXPECT_FALSE(w.enterButton->activeSelf()) << c.what << ": no \"Get out\" under the end screen";
  }
}

TEST(CarEnterExit, ACompanionRidesAsTheSeatedFatherAndComesBackAtTheTasksFollowPoint) {
  CarWorld w;
  // A level whose current task brings the son along, with his follow point.
  hd::ObjectRef gmObject = w.engine.createObject("GameManager");
  auto gm = gmObject->addComponent<game::GameManager>();
  hd::ObjectRef levelObject = w.engine.createObject("Level");
  levelObject->setActive(false);
  auto level = levelObject->addComponent<game::LevelHandler>();
  w.son = w.engine.createObject("Son");
  w.son->setActive(false);
  w.sonSpot = w.engine.createObject("SonSpot");
  w.sonSpot->transform().setPosition({5, 0, 9});
  game::LevelTask task;
  task.isController = true;
  task.FollowAI = w.son;
  task._FllowAIPosition = w.sonSpot;
  level->_LevelTask.push_back(task);
  gm->Gamelevels = {level};
  levelObject->setActive(true);
  w.frames(1);
  EXPECT_EQ(w.manager->FollowAiObj, w.son) << "the task hands its follower to the car manager";
  EXPECT_TRUE(w.son->activeSelf());

  w.walkTo({-2.0f, 0, 0});
  w.pressA();
  EXPECT_FALSE(w.son->activeSelf());
  EXPECT_TRUE(w.seatedFather->activeSelf());
  EXPECT_TRUE(w.seatedMother->activeSelf());
  w.pressA();
  EXPECT_TRUE(w.son->activeSelf());
  EXPECT_FALSE(w.seatedFather->activeSelf());
  EXPECT_NEAR(glm::distance(w.son->transform().position(), glm::vec3(5, 0, 9)), 0.0f, 1e-4f);
}

TEST(CarEnterExit, TheFatherDrivingSitsAtTheWheelInPlaceOfTheMother) {
  CarWorld w;
  hd::ObjectRef seatedFatherDriving = w.engine.createObject("SeatedFatherDriving", w.car.get());
  seatedFatherDriving->setActive(false);
  w.manager->dummyFatherDriving = seatedFatherDriving;
  auto gm = w.engine.createObject("GameManager")->addComponent<game::GameManager>();
  // The manager's mother first: her figure drives.
  gm->MomController = w.mom;
  w.walkTo({-2.0f, 0, 0});
  w.pressA();
  EXPECT_TRUE(w.seatedMother->activeSelf());
  EXPECT_FALSE(seatedFatherDriving->activeSelf());
  w.pressA();
  // The same character as the manager's father: his figure drives, and both are off once he is out.
  gm->DadController = w.mom;
  w.walkTo({-2.0f, 0, 0.5f});
  w.pressA();
  ASSERT_TRUE(w.manager->InVehical);
  EXPECT_TRUE(seatedFatherDriving->activeSelf());
  EXPECT_FALSE(w.seatedMother->activeSelf());
  w.pressA();
  EXPECT_FALSE(seatedFatherDriving->activeSelf());
  EXPECT_FALSE(w.seatedMother->activeSelf());
}

TEST(CarEnterExit, CamFarZonesShortenTheFollowingCamerasView) {
  CarWorld w;
  w.mom->addComponent<game::CheckLevelTask>();
  hd::SceneObject& zone = w.box("CamFarZone", {-10, 1, 10}, {4, 2, 4}, 0, true);
  zone.setTag("CamFar");
  w.walkTo({-10, 0, 10});
  EXPECT_FLOAT_EQ(w.momCamera->getComponent<hd::Camera>()->farClip, game::CheckLevelTask::kCamFarInside);
  w.walkTo({-20, 0, 10});
  EXPECT_FLOAT_EQ(w.momCamera->getComponent<hd::Camera>()->farClip, game::CheckLevelTask::kCamFarOutside);
}

}  // namespace
