#include "app/input_commands.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/packages/hud_player_controller.h"
#include "platform/packages/input_device.h"
#include "platform/packages/virtual_input.h"

namespace hd {
namespace {

using Outcome = ScenarioRunner::Outcome;

// A handler that needs the engine's virtual input: without it the script asks for what the build
// does not have.
template <class F>
ScenarioRunner::Handler onInput(F fn) {
  return [fn](ScenarioRunner& r, const ScenarioCommand& c) -> Outcome {
    VirtualInput* input = r.engine().findSystem<VirtualInput>();
    if (!input) return Outcome::scriptError(fmt::format("'{}' needs the virtual input, which this engine does not have", c.name));
    return fn(r, c, *input);
  };
}

// The player's hardware as a recorded session saw it (the `input` command): what it reports at each
// sample until told otherwise, its presses at the next sample only.
class ScriptedInputDevice final : public InputDevice {
 public:
  /// `look`'s rates are held like the axes; its turns (a mouse's move) and `pressed` come once.
  void report(MovementAxes movement, DriveAxes drive, LookAxes look, std::vector<std::string> pressed) {
    movement_ = movement;
    drive_ = drive;
    look_ = look;
    pressed_ = std::move(pressed);
  }
  void sample(InputSample& sample) override {
    sample.pressed = std::move(pressed_);
    pressed_.clear();
    sample.movement = movement_;
    sample.drive = drive_;
    sample.look = look_;
    look_.yaw = look_.pitch = 0.0f;
  }

 private:
  MovementAxes movement_;
  DriveAxes drive_;
  LookAxes look_;
  std::vector<std::string> pressed_;
};

// An axis exactly as it was written: a recorded float read back as a float, with no rounding through
// a double in between.
float recordedAxis(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

}  // namespace

void addInputCommands(ScenarioRunner& runner) {
  // The engine's device becomes the scripted one at the first `input`, and stays for the run.
  auto device = std::make_shared<ScriptedInputDevice*>(nullptr);
  runner.addCommand("input", onInput([device](ScenarioRunner& r, const ScenarioCommand& c, VirtualInput& input) {
    if (!*device) {
      auto made = std::make_unique<ScriptedInputDevice>();
      *device = made.get();
      input.setDevice(std::move(made));
    }
    const LookAxes look{recordedAxis(c.args[7]), recordedAxis(c.args[8]), recordedAxis(c.args[5]), recordedAxis(c.args[6])};
    (*device)->report({recordedAxis(c.args[1]), recordedAxis(c.args[2])}, {recordedAxis(c.args[3]), recordedAxis(c.args[4])},
                      look, std::vector<std::string>(c.args.begin() + 9, c.args.end()));
    r.runFrames(static_cast<long long>(c.number(0)));
    return Outcome::ok();
  }));
  runner.addCommand("button", onInput([](ScenarioRunner& r, const ScenarioCommand& c, VirtualInput& input) {
    if (r.engine().suspended()) return Outcome::failed(kCoveredRefusal);
    input.press(c.args[0]);
    r.runFrames(1);
    return Outcome::ok();
  }));
  // The axes count from the first of the frames, physics steps included, and are back at 0 once they
  // have run.
  runner.addCommand("move", onInput([](ScenarioRunner& r, const ScenarioCommand& c, VirtualInput& input) {
    input.setMovement({static_cast<float>(c.number(0)), static_cast<float>(c.number(1))});
    r.runFramesFor(c.number(2));
    input.setMovement({});
    return Outcome::ok();
  }));
  runner.addCommand("drive", onInput([](ScenarioRunner& r, const ScenarioCommand& c, VirtualInput& input) {
    input.setDrive({static_cast<float>(c.number(0)), static_cast<float>(c.number(1))});
    r.runFramesFor(c.number(2));
    input.setDrive({});
    return Outcome::ok();
  }));
  // A turn of the follow camera, as the mouse moved that far: sampled at step 4 of the one frame run.
  runner.addCommand("look", onInput([](ScenarioRunner& r, const ScenarioCommand& c, VirtualInput& input) {
    input.addLook(static_cast<float>(c.number(0)), static_cast<float>(c.number(1)));
    r.runFrames(1);
    return Outcome::ok();
  }));
  runner.addCommand("teleport", onObject([](ScenarioRunner& r, const ScenarioCommand&, SceneObject& target) {
    Ref<HudPlayerController> controller = findEnabledPlayerController(r.engine());
    if (!controller)
      return Outcome::failed(
          "no enabled HudPlayerController on an active object: nothing is marked as the player's character or car");
    // Physics takes the new place up at its next step, as for any transform moved directly.
    controller->object().transform().setPosition(target.transform().position());
    return Outcome::ok();
  }));
}

}  // namespace hd
