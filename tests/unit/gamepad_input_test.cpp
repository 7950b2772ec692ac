// The window's input beyond the keyboard, without SDL's devices: the gamepad's dead zones and what its
// sticks, triggers, d-pad and buttons mean, and several devices read as one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/packages/combined_input_device.h"
#include "render/input/gamepad_device.h"
#include "render/input/gamepad_mapping.h"

namespace {

using ::testing::ElementsAre;

TEST(GamepadMapping, TheStickHasARadialDeadZoneAndRisesFromItsEdge) {
  // The literal rows below hold for a dead zone of about 0.24, so changing the constant means
  // working them out again. For (0.2, 0.2) the length is 0.2828, and (0.2828 - 0.24) / 0.76 gives
  // 0.056, or 0.0399 on each axis.
  const float dz = hd::kStickDeadZone;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    glm::vec2 in;
    glm::vec2 out;
    const char* why;
  } cases[] = {
      {{0, 0}, {0, 0}, "at rest"},
      {{0.2f, 0.1f}, {0, 0}, "inside the circle"},
      {{0.2f, 0.2f}, {0.0399f, 0.0399f}, "outside the circle though each axis is inside it: radial, not per axis"},
      {{dz, 0}, {0, 0}, "on the edge"},
      {{(1 + dz) / 2, 0}, {0.5f, 0}, "half-way from the edge to full reads half"},
      {{0, -1}, {0, -1}, "full travel reads full"},
      {{-1, -1}, {-0.7071f, -0.7071f}, "a square gate's corner is cut to length 1, direction kept"},
      {{nan, 0.5f}, {0, 0}, "not a number reads centred"},
  };
  for (const auto& c : cases) {
    const glm::vec2 got = hd::applyRadialDeadZone(c.in, dz);
    EXPECT_NEAR(got.x, c.out.x, 1e-3f) << c.why;
    EXPECT_NEAR(got.y, c.out.y, 1e-3f) << c.why;
  }
}

TEST(GamepadMapping, TheRightStickTurnsTheCameraAndTheMouseTurnsAddUpAcrossDevices) {
  hd::GamepadState pad;
  pad.rightStick = {1.0f, -1.0f};  // right and up
  hd::InputSample s = hd::gamepadAxes(pad);
  // Full right and full up have length 1.414 together, so the pair is cut to length 1 and each
  // axis reads 0.7071.
  EXPECT_NEAR(s.look.yawRate, 0.7071f, 1e-3f) << "right turns right";
  EXPECT_NEAR(s.look.pitchRate, -0.7071f, 1e-3f) << "up looks up: the camera sinks";
  EXPECT_EQ(s.movement, hd::MovementAxes{}) << "the right stick moves nobody";
  pad.rightStick = {0.1f, 0.1f};
  EXPECT_EQ(hd::gamepadAxes(pad).look, hd::LookAxes{}) << "a resting stick inside its dead zone";

  hd::InputSample into;
  // The first two values are turns, which add up (2 + 3 = 5), and a value that is not a number
  // leaves the sum at 1. The last two are rates, where the larger size wins whatever its sign:
  // -0.5 beats 0.2.
  into.look = {2.0f, 1.0f, 0.2f, 0.0f};
  hd::InputSample from;
  from.look = {3.0f, std::numeric_limits<float>::quiet_NaN(), -0.5f, 0.0f};
  hd::keepStrongerAxes(into, from);
  EXPECT_EQ(into.look, (hd::LookAxes{5.0f, 1.0f, -0.5f, 0.0f})) << "turns add, rates keep the stronger";
}

TEST(GamepadMapping, TriggersHaveADeadZoneThenRiseToFull) {
  const float dz = hd::kTriggerDeadZone;
  EXPECT_EQ(hd::applyTriggerDeadZone(0.0f, dz), 0.0f);
  EXPECT_EQ(hd::applyTriggerDeadZone(dz, dz), 0.0f);
  // Half-way between the edge and full reads half, so the value climbs from 0 at the edge instead
  // of jumping there.
  EXPECT_NEAR(hd::applyTriggerDeadZone((1 + dz) / 2, dz), 0.5f, 1e-6f);
  EXPECT_EQ(hd::applyTriggerDeadZone(1.0f, dz), 1.0f);
  EXPECT_EQ(hd::applyTriggerDeadZone(std::numeric_limits<float>::quiet_NaN(), dz), 0.0f);
}

TEST(GamepadMapping, StickAndDpadMoveAndSteerAndTheTriggersAreTheThrottle) {
  hd::GamepadState pad;
  pad.leftStick = {0.0f, -1.0f};  // y is + down, as controllers report it
  hd::InputSample s = hd::gamepadAxes(pad);
  // The sign of y flips on the way: -1 from the stick becomes +1 forward.
  EXPECT_EQ(s.movement, (hd::MovementAxes{0.0f, 1.0f})) << "stick up is forward";
  EXPECT_EQ(s.drive, (hd::DriveAxes{0.0f, 0.0f})) << "the stick does not drive, only steers";

  pad.leftStick = {1.0f, 0.0f};
  pad.rightTrigger = 1.0f;
  // Inside the trigger's dead zone, so it takes nothing off the throttle, which stays exactly 1.
  pad.leftTrigger = 0.05f;  // resting a finger on it
  s = hd::gamepadAxes(pad);
  EXPECT_EQ(s.movement, (hd::MovementAxes{1.0f, 0.0f}));
  EXPECT_EQ(s.drive, (hd::DriveAxes{1.0f, 1.0f})) << "throttle = right trigger - left trigger, steering = stick";

  pad.leftTrigger = 1.0f;
  pad.rightTrigger = 0.0f;
  EXPECT_EQ(hd::gamepadAxes(pad).drive.throttle, -1.0f) << "the left trigger brakes, then reverses";

  // The d-pad is the stick pushed fully; on each axis the stronger wins; opposite directions cancel.
  pad = {};
  // With the dead zone at 0.24 this reads (0.62 - 0.24) / 0.76 = 0.5.
  pad.leftStick = {0.62f, 0.0f};  // about half right, past the dead zone
  pad.dpadLeft = true;
  pad.dpadDown = true;
  s = hd::gamepadAxes(pad);
  // The d-pad's full left, -1, outweighs the stick's 0.5 to the right; the two are not added,
  // which would give -0.5.
  EXPECT_EQ(s.movement, (hd::MovementAxes{-1.0f, -1.0f}));
  EXPECT_EQ(s.drive.steering, -1.0f);
  // Left and right now cancel to 0, so the stick's 0.5 is the stronger input again.
  pad.dpadRight = true;
  EXPECT_NEAR(hd::gamepadAxes(pad).movement.horizontal, 0.5f, 1e-2f) << "left and right together: the stick counts";
}

TEST(GamepadMapping, TheSouthButtonPressesAAndBAndStartPressBack) {
  EXPECT_STREQ(hd::gamepadButtonName(SDL_CONTROLLER_BUTTON_A), "A");
  EXPECT_STREQ(hd::gamepadButtonName(SDL_CONTROLLER_BUTTON_B), "Back");
  EXPECT_STREQ(hd::gamepadButtonName(SDL_CONTROLLER_BUTTON_START), "Back");
  // Buttons without a meaning give null rather than an empty name, so callers must test for it.
  // SDL's own BACK button is one of them, and so is the d-pad, which is read as axes instead.
  for (auto other : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_BACK,
                     SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER})
    EXPECT_EQ(hd::gamepadButtonName(other), nullptr) << other;
}

// Reports the same sample every time.
class FixedDevice : public hd::InputDevice {
 public:
  explicit FixedDevice(hd::InputSample s) : s_(std::move(s)) {}
  // Replaces the whole sample instead of adding to it. A combiner that passed one sample through
  // all its devices would therefore keep just the last device's input, and the test below would
  // notice.
  void sample(hd::InputSample& s) override { s = s_; }

 private:
  hd::InputSample s_;
};

std::unique_ptr<hd::InputDevice> device(std::vector<std::string> pressed, hd::MovementAxes m, hd::DriveAxes d) {
  // The look axes stay at their defaults, so these devices never turn the camera.
  return std::make_unique<FixedDevice>(hd::InputSample{std::move(pressed), m, d, {}});
}

TEST(CombinedInputDevice, PressesInDeviceOrderAndTheStrongestInputPerAxis) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  hd::CombinedInputDevice all;
  hd::InputSample s;
  all.sample(s);
  EXPECT_TRUE(s.pressed.empty()) << "no devices: nothing";
  EXPECT_EQ(s.movement, hd::MovementAxes{});

  all.add(device({"A", "Back"}, {1.0f, 0.0f}, {0.3f, 0.0f}));  // a keyboard: right held
  // A null device must be skipped, both when it is added and when the rest are sampled.
  all.add(nullptr);
  // Braking at -0.5 beats the keyboard's 0.3 by size. The steering is not a number and must
  // neither win nor block the 0.2 of the device after it.
  all.add(device({"A"}, {-0.4f, 0.6f}, {-0.5f, nan}));  // a pad: stick a little left and ahead, braking
  // Forward 0.6 and back -0.6 are equally strong, so the outcome depends on the order of adding.
  all.add(device({}, {0.0f, -0.6f}, {0.0f, 0.2f}));  // a second pad, back as far as the first is ahead
  s = {};
  all.sample(s);
  // Presses are joined, not merged: the second "A" stays in the list.
  EXPECT_THAT(s.pressed, ElementsAre("A", "Back", "A")) << "VirtualInput makes one press of a name";
  EXPECT_EQ(s.movement, (hd::MovementAxes{1.0f, 0.6f})) << "the keyboard's full right wins over the pad's slight "
                                                          "left; on a tie the earlier device wins";
  EXPECT_EQ(s.drive, (hd::DriveAxes{-0.5f, 0.2f})) << "not a number never wins";
}

}  // namespace
