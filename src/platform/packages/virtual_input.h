// The virtual input package: named on-screen buttons ("A") that read pressed in exactly one frame, and
// the movement and driving axes the character and the car controllers read. Presses come from a
// device (sampled at step 4), from on-screen buttons (VirtualButton, through a UI click) and from
// scenario scripts. The character and the car read it through the player* functions, which hold back
// the input of an on-screen control a finger could not reach now (ScreenControl); menu navigation
// reads it plain. Game code finds it with engine.findSystem<VirtualInput>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/packages/input_device.h"

namespace hd {

class Engine;
class ScreenControl;

class VirtualInput : public EngineSystem {
 public:
  /// Reads `device` at every step 4; null: the null device (headless).
  explicit VirtualInput(Engine& engine, std::unique_ptr<InputDevice> device = nullptr);

  /// Replaces the device (a window hands over its keyboard and gamepad); null: the null device.
  void setDevice(std::unique_ptr<InputDevice> device);
  /// Shows each of the device's samples, as the device reported it, to `listener` (a session being
  /// recorded); an empty one stops that.
  void setSampleListener(std::function<void(const InputSample&)> listener) { sampleListener_ = std::move(listener); }

  /// Presses the button `name`. A press made before a frame's step 4, or during its input (a UI
  /// click's bindings), reads pressed in that frame; one made later in the frame (every-frame hooks,
  /// sequences, notifications) in the next frame. Pressing a name twice before it is read is one press.
  void press(std::string_view name);
  /// True only in the frame the button `name` was pressed in, from its step 4 on (and between that
  /// frame and the next); false for a name never pressed.
  bool buttonDown(std::string_view name) const;

  /// Holds the movement axes (scripts, on-screen sticks) until set again; each is clamped to -1..1, a
  /// value that is not a number counts as 0. They count from the call on, added to the device's.
  void setMovement(MovementAxes axes);
  void setDrive(DriveAxes axes);
  /// The held axes plus the device's last sample, each clamped to -1..1.
  MovementAxes movement() const;
  DriveAxes drive() const;

  /// As movement(), drive() and buttonDown(), for what the player's character or car does with them:
  /// nothing (axes at 0, no press) while an active ScreenControl standing for that input ("Movement",
  /// "Drive", the button's name) is covered or blocked. An input no control stands for always passes.
  MovementAxes playerMovement() const;
  /// The device's look axes of this frame's sample plus one turn queued by addLook (scripts); rates
  /// clamped to -1..1, turns that are not numbers count as 0.
  LookAxes look() const;
  /// Queues a camera turn (degrees) for the next sample, as a mouse moved that far.
  void addLook(float yaw, float pitch);
  /// look() while the player's movement or driving reaches the character or the car (a panel over the
  /// on-screen controls holds the camera still too), else nothing.
  LookAxes playerLook() const;
  /// Whether the player's look input reaches the camera now: the window captures the mouse for it.
  bool lookReachable() const;
  DriveAxes playerDrive() const;
  bool playerButtonDown(std::string_view name) const;

  /// The active on-screen controls (ScreenControl adds itself while active).
  void addControl(const ScreenControl& control);
  void removeControl(const ScreenControl& control);

  // EngineSystem
  void sampleInput() override;

 private:
  bool pressedIn(const std::vector<std::string>& list, std::string_view name) const;
  bool heldBack(std::string_view input) const;

  Engine& engine_;
  std::unique_ptr<InputDevice> device_;
  std::function<void(const InputSample&)> sampleListener_;
  std::vector<std::string> pending_;  // pressed since the last sample
  std::vector<std::string> down_;     // pressed in frame downFrame_
  int64_t downFrame_ = -1;
  bool takingInput_ = false;  // from the sample to the end of the frame's queued input
  MovementAxes heldMovement_, deviceMovement_;
  DriveAxes heldDrive_, deviceDrive_;
  LookAxes deviceLook_;
  float pendingLookYaw_ = 0.0f, pendingLookPitch_ = 0.0f;
  std::vector<const ScreenControl*> controls_;
};

/// Registers the virtual input package's scene types (VirtualButton, ButtonShortcut, FocusNavigator, ScreenControl)
/// with the type registry (registerPlatformTypes calls it).
void registerVirtualInputTypes();

}  // namespace hd
