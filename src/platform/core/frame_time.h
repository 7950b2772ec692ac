// Game time, frame deltas, time scale and frame count. Times are int64 nanoseconds; behaviours read
// seconds as float.
#pragma once

#include <cmath>
#include <cstdint>

namespace hd {

constexpr int64_t kNsPerSecond = 1'000'000'000;
/// Length of one physics step of game time: 0.02 s.
constexpr int64_t kPhysicsStepNs = 20'000'000;
/// At most this many physics steps run in one frame; game time beyond that is dropped.
constexpr int kMaxPhysicsSteps = 17;
/// A window's measured frame time is clamped to this (a stall does not become a leap).
constexpr double kMaxFrameSeconds = 1.0 / 3.0;

/// round(seconds × 1e9).
inline int64_t secondsToNs(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e9)); }
inline double nsToSeconds(int64_t ns) { return static_cast<double>(ns) / 1e9; }

struct FrameTime {
  /// The frame in progress; 0 before the first frame.
  int64_t frame = 0;
  int64_t gameTimeNs = 0;
  int64_t unscaledTimeNs = 0;
  int64_t deltaNs = 0;
  /// deltaNs in seconds, set with it, so that reading the delta is a load rather than a conversion.
  float deltaSeconds = 0;
  int64_t unscaledDeltaNs = 0;
  double timeScale = 1.0;
  /// True while physics-step hooks run: deltaTime() then reads the step length.
  bool inPhysicsStep = false;

  float time() const { return static_cast<float>(nsToSeconds(gameTimeNs)); }
  /// The frame's game delta in seconds (0.02 inside a physics step).
  float deltaTime() const { return inPhysicsStep ? 0.02f : deltaSeconds; }
  float unscaledDeltaTime() const { return static_cast<float>(nsToSeconds(unscaledDeltaNs)); }
  /// The unscaled length of one physics step: 0.02 s divided by the time scale.
  float physicsStepUnscaled() const { return timeScale > 0 ? static_cast<float>(0.02 / timeScale) : 0.0f; }
};

}  // namespace hd
