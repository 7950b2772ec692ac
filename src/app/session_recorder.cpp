/*
 * Writes a played session as script lines that the scenario parser can read. After begin has
 * written the starting state, a frame's sample, click and ad ending are held until endFrame turns
 * them into lines, while focus changes and notes go out at once. Frames without a change are only
 * counted in `run_`, so that run is flushed before a later event is written, which keeps the
 * script in order. finish writes the last run and the stored progress.
 */
#include "app/session_recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "app/scenario_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/preferences.h"

namespace hd {
namespace {

// A script line holds no control bytes: a value with one cannot be written as a word.
bool writable(const std::string& word) {
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
  // count as below 0x20. A tab is refused too.
  return std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A float as its shortest text that reads back as the same float.
std::string axisText(float v) { return fmt::format("{}", v); }

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::filesystem::path& file, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = file.string() + ": cannot be written (the recording)";
    return nullptr;
  }
  return std::unique_ptr<SessionRecorder>(new SessionRecorder(file, std::move(out)));
}

void SessionRecorder::line(const std::string& name, std::vector<std::string> args) {
  // Going through ScenarioCommand::text() quotes arguments the way the parser reads them; the line
  // number 0 does not appear in the text.
  out_ << ScenarioCommand{0, name, std::move(args)}.text() << '\n';
  out_.flush();
}

void SessionRecorder::comment(const std::string& text) {
  // A newline in `text` would end the comment and leave the rest to be read as a command.
  out_ << "# " << (writable(text) ? text : std::string("(a note with control bytes)")) << '\n';
  out_.flush();
}

void SessionRecorder::begin(const Preferences& prefs, double frameSeconds) {
  comment(fmt::format("A session of homeday {} recorded in the window. Replay it headless with", HOMEDAY_VERSION));
  if (frameSeconds == 1.0 / 60)
    comment("  homeday run FILE");
  else
    comment(fmt::format("  homeday --frame-time {} run FILE", frameSeconds));
  comment("The preference store as the session found it:");
  line("prefs", {"clear"});
  for (const PreferenceEntry& e : prefs.entries()) {
    // set-int takes only 32-bit values, and one bad line makes the parser refuse the whole script,
    // so a value such as 3000000000 is left out. Testing e.integer first keeps text values away
    // from std::stoll, which throws on text that is no number.
    const bool inRange = e.integer && std::stoll(e.value) >= std::numeric_limits<int32_t>::min() &&
                         std::stoll(e.value) <= std::numeric_limits<int32_t>::max();
    if (!writable(e.key) || (e.text && !writable(e.value)) || (e.integer && !inRange) || (!e.integer && !e.text))
      comment("left out: a stored value a script cannot write");
    else
      line("prefs", {e.integer ? "set-int" : "set-string", e.key, e.value});
  }
  line("start", {});
}

void SessionRecorder::sample(const InputSample& sample) {
  if (frameSample_) {
    // Two samples in one frame do not happen in the engine's frame; keep every press if they did.
    for (const std::string& name : sample.pressed) frameSample_->pressed.push_back(name);
    frameSample_->movement = sample.movement;
    frameSample_->drive = sample.drive;
    // Turns add up, so yaws of 1.5 and 0.5 in one frame give 2; axes and rates are states, and the
    // latest value replaces the earlier one.
    frameSample_->look.yaw += sample.look.yaw;
    frameSample_->look.pitch += sample.look.pitch;
    frameSample_->look.yawRate = sample.look.yawRate;
    frameSample_->look.pitchRate = sample.look.pitchRate;
  } else {
    frameSample_ = sample;
  }
}

void SessionRecorder::click(const SceneObject& object, const Engine& engine) {
  const std::string path = object.path();
  if (!writable(path) || engine.find(path).get() != &object) {
    // Another object comes first at the same path: a replay would click that one.
    unreplayable("a click on an object the path " + path + " does not name first");
    return;
  }
  frameClick_ = path;
}

void SessionRecorder::adEnded(AdEnding ending) { frameAd_ = ending; }

void SessionRecorder::focusChanged(bool lost) {
  if (finished_) return;
  flushRun();
  line("focus", {lost ? "lost" : "back"});
}

void SessionRecorder::unreplayable(const std::string& what) {
  flushRun();
  comment("not replayed: " + what);
}

std::vector<std::string> SessionRecorder::inputArgs(long long frames, const InputSample& sample) const {
  std::vector<std::string> args{std::to_string(frames), axisText(sample.movement.horizontal),
                                axisText(sample.movement.vertical), axisText(sample.drive.throttle),
                                axisText(sample.drive.steering), axisText(sample.look.yawRate),
                                axisText(sample.look.pitchRate), axisText(sample.look.yaw),
                                axisText(sample.look.pitch)};
  // An empty name is dropped because the syntax check of `input` refuses an empty BUTTON, and with
  // it the whole script.
  for (const std::string& name : sample.pressed)
    if (writable(name) && !name.empty()) args.push_back(name);
  return args;
}

void SessionRecorder::flushRun() {
  if (!run_) return;
  if (run_->changed)
    line("input", inputArgs(run_->frames, run_->sample));
  else
    line("frames", {std::to_string(run_->frames)});
  run_.reset();
}

void SessionRecorder::endFrame() {
  if (finished_) return;
  // A frame without a sample (none happens in the engine's frame) holds the axes as they were.
  InputSample sample =
      frameSample_ ? *frameSample_ : InputSample{{}, lastMovement_, lastDrive_, {0.0f, 0.0f, lastLook_.yawRate, lastLook_.pitchRate}};
  // A camera turn (the mouse) is one sample's; the camera's stick rates are held like the axes.
  const bool turned = sample.look.yaw != 0.0f || sample.look.pitch != 0.0f;
  // A turn counts as a change even when it equals the last frame's: two frames with a yaw of 2
  // each give two `input` lines.
  const bool changed = !sample.pressed.empty() || turned || !(sample.movement == lastMovement_) ||
                       !(sample.drive == lastDrive_) || sample.look.yawRate != lastLook_.yawRate ||
                       sample.look.pitchRate != lastLook_.pitchRate;
  if (frameAd_) {
    flushRun();
    line("ads", {"finish", *frameAd_ == AdEnding::Completed ? "complete" : *frameAd_ == AdEnding::Skipped ? "skip" : "close"});
  }
  if (frameClick_) {
    flushRun();
    // The count of 0 sets the sample without adding a frame, and the click's own frame joins no
    // run either.
    if (changed) line("input", inputArgs(0, sample));  // what the hardware reports in the click's frame
    line("click", {*frameClick_});
  } else if (changed) {
    flushRun();
    run_ = Run{1, true, sample};
  } else {
    if (!run_) run_ = Run{0, false, sample};
    // Axes held for 1000 frames become `input 600 ...` and then `frames 400`: the full run is
    // flushed, and the next frame starts a new one with `changed` false.
    if (++run_->frames >= kMaxPendingFrames) flushRun();
  }
  lastMovement_ = sample.movement;
  lastDrive_ = sample.drive;
  lastLook_ = sample.look;
  frameSample_.reset();
  frameClick_.reset();
  frameAd_.reset();
}

void SessionRecorder::finish(const Preferences& prefs) {
  if (finished_) return;
  flushRun();
  comment("The progress the session ended with:");
  // Entries that are neither integer nor text are written here, unlike in begin, since expect-pref
  // accepts any two words.
  for (const PreferenceEntry& e : prefs.entries())
    if (writable(e.key) && writable(e.value)) line("expect-pref", {e.key, e.value});
  finished_ = true;
}

}  // namespace hd
