// Where the virtual input package reads a player's hardware: a device reports, when sampled at step 4
// of the frame, the virtual buttons that went down since its previous sample and the axes it holds
// now (the look axes: since its previous sample). A window adds keyboard and gamepad devices; headless runs use the null device, which reports
// nothing, and drive the input through VirtualInput's own functions instead.
#pragma once

#include <string>
#include <vector>

namespace hd {

/// The on-foot character's stick: each axis -1..1, horizontal + to the right, vertical + forward.
struct MovementAxes {
  float horizontal = 0.0f;
  float vertical = 0.0f;
  bool operator==(const MovementAxes&) const = default;
};

/// The car's controls: throttle -1..1 (negative brakes, then reverses), steering -1..1 (+ to the right).
struct DriveAxes {
  float throttle = 0.0f;
  float steering = 0.0f;
  bool operator==(const DriveAxes&) const = default;
};

/// Turning the follow camera: `yaw` and `pitch` are degrees moved since the previous sample (a mouse),
/// `yawRate` and `pitchRate` -1..1 held now (a stick: the camera turns at its own speed). Yaw + to the
/// right, pitch + down (the camera rises over its target).
struct LookAxes {
  float yaw = 0.0f;
  float pitch = 0.0f;
  float yawRate = 0.0f;
  float pitchRate = 0.0f;
  bool operator==(const LookAxes&) const = default;
};

/// What a device reports at one sample. It starts empty at every sample.
struct InputSample {
  /// Names of the virtual buttons ("A") that went down since the previous sample, in order.
  std::vector<std::string> pressed;
  MovementAxes movement;
  DriveAxes drive;
  LookAxes look;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  /// Called once per frame at step 4: fill `sample` with what happened since the previous call.
  virtual void sample(InputSample& sample) = 0;
};

/// No hardware: presses nothing, holds every axis at 0.
class NullInputDevice final : public InputDevice {
 public:
  void sample(InputSample&) override {}
};

}  // namespace hd
