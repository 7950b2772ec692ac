// A session played in the window written down as a scenario script (`homeday --record FILE`), so that
// `homeday run FILE` replays it headless to the same debug lines: the preference store as the session
// found it (`prefs`), `start`, then frame by frame what the player did, the hardware's samples
// (`input`), the clicks on buttons by object path (`click`), the ad overlay's controls
// (`ads finish`) and the window's focus where it paused the game (`focus lost|back`), and at the end
// the progress the session reached (`expect-pref`), which the replay checks. Each line is flushed as it
// is written: a session that crashes leaves all but its last few seconds.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/packages/ad_types.h"
#include "platform/packages/input_device.h"

namespace hd {

class Engine;
class Preferences;
class SceneObject;

class SessionRecorder {
 public:
  /// Longest run of unchanged frames kept unwritten (ten seconds at 60 frames a second).
  static constexpr long long kMaxPendingFrames = 600;

  /// Creates (or replaces) `file`; null with `error` when it cannot be written.
  static std::unique_ptr<SessionRecorder> open(const std::filesystem::path& file, std::string& error);

  /// The header and the store as the session found it, then `start`: before the first scene loads.
  /// `frameSeconds` is the session's fixed frame time (a replay needs the same).
  void begin(const Preferences& prefs, double frameSeconds);
  /// A sample of the player's hardware, in the frame being run (VirtualInput's sample listener).
  void sample(const InputSample& sample);
  /// Before the frame runs: a click on the Button of `object` goes into it. `engine` finds objects by
  /// path as a replay will.
  void click(const SceneObject& object, const Engine& engine);
  /// Before the frame runs: the shown ad was ended by the overlay's control.
  void adEnded(AdEnding ending);
  /// Before the frame runs: the window lost the focus and the game paused or stood still (`lost`), or
  /// got it back and went on.
  void focusChanged(bool lost);
  /// Before the frame runs: something the player did that a script cannot say (`what`), written as a
  /// comment so the replay's reader knows where it may part from the session.
  void unreplayable(const std::string& what);
  /// After the frame ran.
  void endFrame();
  /// The frames not yet written and the progress reached; nothing is written after it.
  void finish(const Preferences& prefs);

  const std::filesystem::path& file() const { return file_; }

 private:
  struct Run {
    long long frames = 0;
    bool changed = false;  // its first frame's sample differs from the one before: an `input` line
    InputSample sample;
  };

  SessionRecorder(std::filesystem::path file, std::ofstream out) : file_(std::move(file)), out_(std::move(out)) {}
  void line(const std::string& name, std::vector<std::string> args);
  void comment(const std::string& text);
  void flushRun();
  std::vector<std::string> inputArgs(long long frames, const InputSample& sample) const;

  std::filesystem::path file_;
  std::ofstream out_;
  bool finished_ = false;
  std::optional<InputSample> frameSample_;
  std::optional<std::string> frameClick_;
  std::optional<AdEnding> frameAd_;
  MovementAxes lastMovement_;
  DriveAxes lastDrive_;
  LookAxes lastLook_;
  std::optional<Run> run_;
};

}  // namespace hd
