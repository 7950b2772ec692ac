// The virtual input package: a press reads pressed in exactly one frame (the next one to sample, or
// the click's own frame for an on-screen button), axes hold until set again, devices are sampled at
// step 4.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/packages/virtual_button.h"
#include "platform/packages/virtual_input.h"
#include "platform/core/platform_types.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_button.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An engine with the virtual input and a probe that writes "F<frame> <step> A" whenever it reads "A"
// pressed, at its physics steps (step 3) and its every-frame hook (step 6).
struct InputFixture : hdtest::TestEngine {
  hd::VirtualInput& input = static_cast<hd::VirtualInput&>(engine.addSystem(std::make_unique<hd::VirtualInput>(engine)));
  std::vector<std::string> seen;
  hd::ObjectRef reader = engine.createObject("Reader");

  InputFixture() {
    hd::Ref<hdtest::Probe> p = probe(*reader, "reader");
    p->journal = nullptr;
    p->onFrameFn = [this](hdtest::Probe&) { look("frame"); };
    p->onPhysicsFn = [this](hdtest::Probe&) { look("physics"); };
  }
  void look(const char* step) {
    for (const char* name : {"A", "B"})
      if (input.buttonDown(name)) seen.push_back(fmt::format("F{} {} {}", engine.time().frame, step, name));
  }
};

TEST(VirtualInput, APressBetweenFramesReadsPressedInExactlyTheNextFrame) {
  InputFixture f;
  f.frames(1);
  f.input.press("A");
  EXPECT_FALSE(f.input.buttonDown("A")) << "a press is read from the next frame's step 4 on, not at once";
  f.frames(3);
  // Frame 2's physics steps ran before its input was sampled; frame 3's come after frame 2 ended.
  EXPECT_THAT(f.seen, ElementsAre("F2 frame A"));
  EXPECT_FALSE(f.input.buttonDown("A"));
}

TEST(VirtualInput, PressesInSeveralFramesAreEachReadOnceAndTwoBeforeOneFrameAreOne) {
  InputFixture f;
  f.input.press("A");
  f.frames(1);
  EXPECT_TRUE(f.input.buttonDown("A")) << "between frames it reads as in the last frame run";
  f.frames(1);
  f.input.press("A");
  f.input.press("A");
  f.input.press("B");
  f.frames(2);
  EXPECT_THAT(f.seen, ElementsAre("F1 frame A", "F3 frame A", "F3 frame B"));
  EXPECT_FALSE(f.input.buttonDown("C")) << "a name never pressed";
}

TEST(VirtualInput, APressMadeDuringTheFrameHooksCountsForTheNextFrameForEveryReader) {
  InputFixture f;
  // A probe before the reader presses in frame 2; the reader, later in the same pass, must not see it
  // in frame 2 (a reader earlier in the order never could).
  hd::ObjectRef presser = f.engine.createObject("Presser");
  f.reader->setParent(presser.get());
  hd::Ref<hdtest::Probe> p = f.probe(*presser, "presser");
  p->onFrameFn = [&f](hdtest::Probe&) {
    if (f.engine.time().frame == 2) f.input.press("A");
  };
  f.frames(4);
  EXPECT_THAT(f.seen, ElementsAre("F3 frame A"));
}

TEST(VirtualInput, AnOnScreenButtonClickRaisesItsNameInTheFrameTheClickIsDelivered) {
  hd::registerPlatformTypes();
  InputFixture f;
  hd::ObjectRef enter = f.engine.createObject("Enter");
  hd::Ref<hd::VirtualButton> virtualButton = enter->addComponent<hd::VirtualButton>();
  virtualButton->buttonName = "A";
  hd::Ref<hd::Button> button = enter->addComponent<hd::Button>();
  // As the scene loader builds {"call": "#enter.VirtualButton/Press"}.
  hd::Binding b;
  b.component = virtualButton;
  b.operation = hd::TypeRegistry::instance().find("VirtualButton")->findOperation("Press");
  ASSERT_NE(b.operation, nullptr);
  b.call = "#enter.VirtualButton/Press";
  button->onClick.add(b);

  f.frames(1);
  button->click();
  f.frames(2);
  EXPECT_THAT(f.seen, ElementsAre("F2 frame A"));

  virtualButton->buttonName = "";
  button->click();
  f.frames(1);
  EXPECT_THAT(f.seen, ElementsAre("F2 frame A"));
  EXPECT_THAT(f.lines(), ElementsAre("F4 W VirtualButton on 'Enter' has no buttonName: the press does nothing"));
}

TEST(VirtualInput, AnOnScreenButtonInAnEngineWithoutTheInputSaysSo) {
  hdtest::TestEngine t;
  hd::Ref<hd::VirtualButton> b = t.engine.createObject("Enter")->addComponent<hd::VirtualButton>();
  b->buttonName = "A";
  b->press();
  EXPECT_THAT(t.lines(), ElementsAre(HasSubstr("the engine has no virtual input, 'A' is not pressed")));
}

TEST(VirtualInput, HeldAxesCountAtOnceAndHoldUntilSetAgain) {
  InputFixture f;
  f.input.setMovement({0.5f, -1.0f});
  EXPECT_EQ(f.input.movement(), (hd::MovementAxes{0.5f, -1.0f})) << "a physics step of the next frame reads it";
  f.frames(3);
  EXPECT_EQ(f.input.movement(), (hd::MovementAxes{0.5f, -1.0f}));
  f.input.setDrive({-0.25f, 1.0f});
  f.frames(2);
  EXPECT_EQ(f.input.drive(), (hd::DriveAxes{-0.25f, 1.0f}));
  EXPECT_EQ(f.input.movement(), (hd::MovementAxes{0.5f, -1.0f})) << "the two sets of axes are apart";
  f.input.setMovement({});
  EXPECT_EQ(f.input.movement(), (hd::MovementAxes{}));
  EXPECT_EQ(f.input.drive(), (hd::DriveAxes{-0.25f, 1.0f}));
}

TEST(VirtualInput, AxesOutsideTheirRangeAreClampedAndNotANumberIsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    float out;
  } cases[] = {{2.0f, 1.0f}, {-7.0f, -1.0f}, {0.3f, 0.3f}, {nan, 0.0f}, {inf, 0.0f}, {-1.0f, -1.0f}};
  hd::Engine e;
  hd::VirtualInput input(e);
  for (const auto& c : cases) {
    input.setMovement({c.in, c.in});
    input.setDrive({c.in, c.in});
    EXPECT_EQ(input.movement(), (hd::MovementAxes{c.out, c.out})) << c.in;
    EXPECT_EQ(input.drive(), (hd::DriveAxes{c.out, c.out})) << c.in;
  }
}

// Reports what a test tells it, once per sample.
class ScriptedDevice : public hd::InputDevice {
 public:
  explicit ScriptedDevice(std::vector<hd::InputSample>* queue) : queue_(queue) {}
  void sample(hd::InputSample& s) override {
    ++samples;
    if (queue_->empty()) return;
    s = queue_->front();
    queue_->erase(queue_->begin());
  }
  int samples = 0;

 private:
  std::vector<hd::InputSample>* queue_;
};

TEST(VirtualInput, ADeviceIsSampledAtStep4AndItsAxesAddToTheHeldOnes) {
  InputFixture f;
  std::vector<hd::InputSample> queue(2);
  queue[0].pressed = {"B"};
  queue[0].movement = {0.75f, 0.5f};
  queue[0].drive = {1.0f, -0.5f};
  auto device = std::make_unique<ScriptedDevice>(&queue);
  ScriptedDevice* raw = device.get();
  f.input.setDevice(std::move(device));
  f.input.setMovement({0.5f, -0.25f});
  f.input.press("A");
  f.frames(1);
  EXPECT_EQ(raw->samples, 1);
  EXPECT_THAT(f.seen, ElementsAre("F1 frame A", "F1 frame B")) << "the device's press and the script's, one frame";
  EXPECT_EQ(f.input.movement(), (hd::MovementAxes{1.0f, 0.25f})) << "summed, then clamped";
  EXPECT_EQ(f.input.drive(), (hd::DriveAxes{1.0f, -0.5f}));
  f.frames(1);
  EXPECT_EQ(f.input.movement(), (hd::MovementAxes{0.5f, -0.25f})) << "the device let go at its next sample";
  EXPECT_EQ(f.input.drive(), (hd::DriveAxes{}));
  EXPECT_THAT(f.seen, ElementsAre("F1 frame A", "F1 frame B"));
}

}  // namespace
