/*
 * Merges device samples, scripted axes and named presses into one input state per frame. Presses
 * and camera turns wait in pending members until sampleInput() folds them into that frame's state,
 * while held axes are added at each read. Queued UI input that runs after the sample may still add
 * presses to the current frame, until the callback queued by sampleInput() closes it. The player*
 * readers pass the same values through heldBack(), which asks the registered screen controls.
 */
#include "platform/packages/virtual_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/packages/virtual_button.h"
#include "platform/packages/button_shortcut.h"
#include "platform/packages/focus_navigator.h"
#include "platform/packages/screen_control.h"

namespace hd {
namespace {

// Infinity becomes 0 too, not a full deflection; the test is also needed because std::clamp would
// pass NaN through.
float axis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

}  // namespace

VirtualInput::VirtualInput(Engine& engine, std::unique_ptr<InputDevice> device) : engine_(engine) {
  setDevice(std::move(device));
}

void VirtualInput::setDevice(std::unique_ptr<InputDevice> device) {
  // Keeps device_ non-null, which sampleInput() relies on when it calls the device unchecked.
  device_ = device ? std::move(device) : std::make_unique<NullInputDevice>();
}

bool VirtualInput::pressedIn(const std::vector<std::string>& list, std::string_view name) const {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void VirtualInput::press(std::string_view name) {
  // down_ is already being read for this frame while takingInput_ is set; at other times the press
  // must wait in pending_, since the next sample clears down_.
  std::vector<std::string>& into = takingInput_ ? down_ : pending_;
  if (!pressedIn(into, name)) into.emplace_back(name);
}

bool VirtualInput::buttonDown(std::string_view name) const {
  // Once the frame number advances, the old list stops counting even though down_ is not cleared
  // until the next sample.
  return downFrame_ == engine_.time().frame && pressedIn(down_, name);
}

void VirtualInput::setMovement(MovementAxes axes) { heldMovement_ = {axis(axes.horizontal), axis(axes.vertical)}; }

void VirtualInput::setDrive(DriveAxes axes) { heldDrive_ = {axis(axes.throttle), axis(axes.steering)}; }

MovementAxes VirtualInput::movement() const {
  // Both parts are already in range, but their sum may not be: held 0.8 plus device 0.7 gives 1.5,
  // which reads as 1.
  return {axis(heldMovement_.horizontal + deviceMovement_.horizontal),
          axis(heldMovement_.vertical + deviceMovement_.vertical)};
}

DriveAxes VirtualInput::drive() const {
  return {axis(heldDrive_.throttle + deviceDrive_.throttle), axis(heldDrive_.steering + deviceDrive_.steering)};
}

MovementAxes VirtualInput::playerMovement() const { return heldBack(kMovementControl) ? MovementAxes{} : movement(); }

DriveAxes VirtualInput::playerDrive() const { return heldBack(kDriveControl) ? DriveAxes{} : drive(); }

void VirtualInput::addLook(float yaw, float pitch) {
  // Turns add up until the next sample; each angle is tested alone, so a bad yaw does not discard
  // a good pitch.
  if (std::isfinite(yaw)) pendingLookYaw_ += yaw;
  if (std::isfinite(pitch)) pendingLookPitch_ += pitch;
}

LookAxes VirtualInput::look() const { return deviceLook_; }

bool VirtualInput::lookReachable() const { return !heldBack(kMovementControl) && !heldBack(kDriveControl); }

LookAxes VirtualInput::playerLook() const { return lookReachable() ? look() : LookAxes{}; }

bool VirtualInput::playerButtonDown(std::string_view name) const { return buttonDown(name) && !heldBack(name); }

bool VirtualInput::heldBack(std::string_view input) const {
  // One refusing control is enough to hold the input back, even if another control for the same
  // input is free.
  for (const ScreenControl* control : controls_)
    if (control->input == input && !control->refusal().empty()) return true;
  return false;
}

void VirtualInput::addControl(const ScreenControl& control) {
  // The list holds plain pointers, so a control must be removed before it is destroyed; adding it
  // twice has no effect.
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) controls_.push_back(&control);
}

void VirtualInput::removeControl(const ScreenControl& control) { std::erase(controls_, &control); }

void VirtualInput::sampleInput() {
  InputSample sample;
  device_->sample(sample);
  // Runs before the suspension check, so the listener gets the real sample even while the engine
  // is suspended.
  if (sampleListener_) sampleListener_(sample);
  // Blanks the device's part only: pending presses and queued turns merged below still count.
  if (engine_.suspended()) sample = {};  // an overlay takes the keys and the sticks
  down_.clear();
  downFrame_ = engine_.time().frame;
  for (const std::string& name : sample.pressed)
    if (!pressedIn(down_, name)) down_.push_back(name);
  for (std::string& name : pending_)
    if (!pressedIn(down_, name)) down_.push_back(std::move(name));
  pending_.clear();
  deviceMovement_ = {axis(sample.movement.horizontal), axis(sample.movement.vertical)};
  deviceDrive_ = {axis(sample.drive.throttle), axis(sample.drive.steering)};
  // Turns are angles, not stick positions, so they are not clamped to -1..1 as the rates are.
  auto turn = [](float v) { return std::isfinite(v) ? v : 0.0f; };
  deviceLook_ = {turn(sample.look.yaw) + pendingLookYaw_, turn(sample.look.pitch) + pendingLookPitch_,
                 axis(sample.look.yawRate), axis(sample.look.pitchRate)};
  // Without this reset a single queued turn would be applied again at every later sample.
  pendingLookYaw_ = pendingLookPitch_ = 0.0f;
  // The frame's queued input (UI clicks) runs after the systems have sampled, in arrival order; work
  // queued now runs after all of it. Until then a press, such as an on-screen button's click, still
  // belongs to this frame.
  takingInput_ = true;
  engine_.queueInput([this] { takingInput_ = false; });
}

void registerVirtualInputTypes() {
  TypeRegistry::instance()
      .add<VirtualButton>("VirtualButton")
      .field("buttonName", &VirtualButton::buttonName)
      .operation("Press", &VirtualButton::press);
  TypeRegistry::instance().add<ButtonShortcut>("ButtonShortcut").field("buttonName", &ButtonShortcut::buttonName)
      .field("armSeconds", &ButtonShortcut::armSeconds)
      .range(0, 60);
  TypeRegistry::instance()
      .add<FocusNavigator>("FocusNavigator")
      .field("highlight", &FocusNavigator::highlight)
      .field("margin", &FocusNavigator::margin)
      .field("pressButton", &FocusNavigator::pressButton)
      .field("repeatDelay", &FocusNavigator::repeatDelay)
      .field("repeatSeconds", &FocusNavigator::repeatSeconds);
  TypeRegistry::instance().add<ScreenControl>("ScreenControl")
      .field("input", &ScreenControl::input)
      .field("prompt", &ScreenControl::prompt);
}

}  // namespace hd
