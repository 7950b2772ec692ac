/*
 * Executes a parsed script by looking up each command's name in a map of handlers and stopping at
 * the first outcome that is not a pass. Handlers drive the engine one fixed-length frame at a time
 * and judge it by its objects, its preferences or its log. A sink attached to the engine's log
 * prints each line and keeps it, so a position in that list serves as a mark: expect-log moves its
 * mark forward as it matches, while until-log and the framed expect-no-log start from the current
 * end.
 */
#include "app/scenario_runner.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "app/golden_state.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/services/preferences.h"
#include "platform/core/scene_object.h"
#include "platform/core/state_dump.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_button.h"
#include "platform/text/log_escape.h"
#include "platform/ui/ui_text.h"

namespace hd {

// Prints each line as it is written and keeps their texts for expect-log and until-log. The log
// calls it with its lock held; the lock here guards reads from the main thread.
class ScenarioRunner::PrintingSink : public LogSink {
 public:
  explicit PrintingSink(std::ostream& out) : out_(out) {}
  void write(const LogLine& line) override {
    std::lock_guard lock(mutex_);
    out_ << formatLogLine(line) << '\n';
    lines_.push_back(line);
  }
  // Also the index the next line will get, so callers take it as a mark for "written from now on".
  size_t count() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }
  /// The index of the first line at or after `from` containing `text`, or -1.
  long find(size_t from, std::string_view text) const {
    // Only the message text is searched, not the frame number and level printed in front of it.
    std::lock_guard lock(mutex_);
    for (size_t i = from; i < lines_.size(); ++i)
      if (lines_[i].text.find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
  }
  /// The frames of the lines at or after `from` that contain `text`, one per line, in order.
  std::vector<int64_t> framesOf(size_t from, std::string_view text) const {
    // Two matching lines in one frame give that frame twice; expect-log-count relies on this to
    // count lines, not frames.
    std::lock_guard lock(mutex_);
    std::vector<int64_t> frames;
    for (size_t i = from; i < lines_.size(); ++i)
      if (lines_[i].text.find(text) != std::string::npos) frames.push_back(lines_[i].frame);
    return frames;
  }
  /// Line `i` as it was printed.
  std::string line(size_t i) const {
    // The index is not checked: it must come from a find that succeeded.
    std::lock_guard lock(mutex_);
    return formatLogLine(lines_[i]);
  }

 private:
  std::ostream& out_;
  mutable std::mutex mutex_;
  // Lines are only ever appended, so an index or mark taken earlier keeps pointing at the same
  // line.
  std::vector<LogLine> lines_;
};

namespace {

using Outcome = ScenarioRunner::Outcome;

// Commands whose implementation comes with a package of its own, and what that package is.
struct PackageCommand {
  const char* name;
  const char* package;
};
// These handlers only report that the package is absent. A later addCommand with the same name
// takes their place.
constexpr PackageCommand kPackageCommands[] = {
    {"ads", "the ads service"},
    {"services", "the dependency check service"},
    {"push", "the push service"},
};

// "frames 10, 200 and 400" (at most eight named, "and N more" after), for messages.
std::string frameList(const std::vector<int64_t>& frames) {
  constexpr size_t kNamed = 8;
  std::string s = frames.size() == 1 ? "frame " : "frames ";
  for (size_t i = 0; i < frames.size() && i < kNamed; ++i) {
    // The "and" goes before the last frame only when all are named. With ten frames, eight are
    // listed with commas and " and 2 more" follows. Callers deal with an empty list themselves.
    if (i > 0) s += i + 1 == frames.size() ? " and " : ", ";
    s += std::to_string(frames[i]);
  }
  if (frames.size() > kNamed) s += fmt::format(" and {} more", frames.size() - kNamed);
  return s;
}

}  // namespace

// The order of registration decides who wins, since a later handler replaces an earlier one: the
// package messages first, then the built-in commands, then whatever the owner adds after
// construction.
ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out, ScenarioOptions options)
    : engine_(engine), out_(out), options_(std::move(options)), sink_(std::make_shared<PrintingSink>(out)) {
  engine_.log().addSink(sink_);
  for (const PackageCommand& p : kPackageCommands) {
    std::string package = p.package;
    addCommand(p.name, [package](ScenarioRunner&, const ScenarioCommand& cmd) {
      return Outcome::scriptError(fmt::format("'{}' needs {}, which this build does not have", cmd.name, package));
    });
  }
  addBuiltInCommands();
}

// The log shares ownership of the sink, which writes to a stream the runner does not own, so it
// must be detached here. The engine therefore has to outlive the runner.
ScenarioRunner::~ScenarioRunner() { engine_.log().removeSink(sink_); }

void ScenarioRunner::addCommand(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

ObjectRef ScenarioRunner::findObject(std::string_view path) const { return engine_.find(path); }

void ScenarioRunner::runFrames(long long n) {
  for (long long i = 0; i < n; ++i) engine_.runFrame(options_.frameSeconds);
}

long long ScenarioRunner::framesFor(double seconds) const {
  // The small subtraction absorbs rounding in the division: 0.1 s at 1/60 s is 6 frames even if
  // the quotient lands a hair above 6, while 0.11 s gives 6.6 and so 7.
  return static_cast<long long>(std::ceil(seconds / options_.frameSeconds - 1e-9));
}

ScenarioStatus ScenarioRunner::run(const ScenarioScript& script) {
  // Set before any command runs, because expect-state-hash resolves its file against it.
  scriptFolder_ = std::filesystem::path(script.file).parent_path().string();
  for (const ScenarioCommand& cmd : script.commands) {
    if (options_.echoCommands) out_ << "> " << escapeForLog(cmd.text()) << '\n';
    Outcome outcome = runCommand(cmd);
    if (outcome.status != ScenarioStatus::Passed) {
      out_ << escapeForLog(fmt::format("{}:{}: {}: {}", script.file, cmd.line, cmd.text(), outcome.message)) << '\n';
      out_.flush();
      return outcome.status;
    }
    // Flushed after each command, so the output is complete up to the last finished one if a later
    // command hangs or crashes.
    out_.flush();
  }
  return ScenarioStatus::Passed;
}

ScenarioRunner::Outcome ScenarioRunner::runCommand(const ScenarioCommand& cmd) {
  auto it = handlers_.find(cmd.name);
  // The script was parsed, so the name is known to the language, but nobody registered a handler
  // for it. That counts as the script's error, not the game's.
  if (it == handlers_.end()) return Outcome::scriptError("not available in this build");
  return it->second(*this, cmd);
}

// The handlers read their arguments by position without checking how many there are, so the count
// must be right before a command gets here.
void ScenarioRunner::addBuiltInCommands() {
  addCommand("prefs", [](ScenarioRunner& r, const ScenarioCommand& c) {
    Preferences& prefs = r.engine().prefs();
    const std::string& what = c.args[0];
    // Stays true for `print`, which writes nothing to the store; the writing forms replace it with
    // the store's answer.
    bool ok = true;
    if (what == "clear") ok = prefs.deleteAll();
    if (what == "set-int") ok = prefs.setInt(c.args[1], static_cast<int32_t>(std::stoll(c.args[2])));
    if (what == "set-string") ok = prefs.setString(c.args[1], c.args[2]);
    if (what == "print")
      for (const PreferenceEntry& e : prefs.entries()) r.out() << formatPreferenceEntry(e) << '\n';
    return ok ? Outcome::ok() : Outcome::failed("the preference store refused the write");
  });
  addCommand("start", [](ScenarioRunner& r, const ScenarioCommand& c) {
    // A missing first scene is a script error (status 2), while a scene that is named but does not
    // load is a failure (status 1).
    std::string scene = c.args.empty() ? r.options().firstScene : c.args[0];
    if (scene.empty()) return Outcome::scriptError("the content names no first scene (\"firstScene\" in config/app.json)");
    return r.engine().scenes().loadNow(scene) ? Outcome::ok()
                                              : Outcome::failed(fmt::format("scene '{}' could not be loaded", scene));
  });
  addCommand("frames", [](ScenarioRunner& r, const ScenarioCommand& c) {
    r.runFrames(std::stoll(c.args[0]));
    return Outcome::ok();
  });
  addCommand("seconds", [](ScenarioRunner& r, const ScenarioCommand& c) {
    // Game time, frame by frame; a frame at time scale 0 counts as the fixed frame time.
    const int64_t target = secondsToNs(c.number(0));
    // Time is added up from what each frame really advanced, so a change of time scale midway is
    // followed: at scale 0.5 about twice as many frames run. Without the unscaled fallback a
    // paused game would never reach the target and the loop would not end.
    int64_t passed = 0;
    while (passed < target) {
      r.engine().runFrame(r.options().frameSeconds);
      const FrameTime& t = r.engine().time();
      passed += t.deltaNs > 0 ? t.deltaNs : t.unscaledDeltaNs;
    }
    return Outcome::ok();
  });
  addCommand("until-log", [](ScenarioRunner& r, const ScenarioCommand& c) {
    const double limit = c.args.size() > 1 ? c.number(1) : 60.0;
    const long long frames = r.framesFor(limit);
    // Only lines written from here on count, not one already in the log. The mark moves on after
    // each frame, so no line is searched twice. The default 60 s is 3600 frames of 1/60 s. The
    // mark of expect-log is left alone, so it can still match the same line.
    size_t from = r.sink_->count();
    for (long long i = 0; i < frames; ++i) {
      r.engine().runFrame(r.options().frameSeconds);
      if (r.sink_->find(from, c.args[0]) >= 0) return Outcome::ok();
      from = r.sink_->count();
    }
    return Outcome::failed(fmt::format("no line contained it within {} s ({} frames)", c.args.size() > 1 ? c.args[1] : "60", frames));
  });
  addCommand("timescale", [](ScenarioRunner& r, const ScenarioCommand& c) {
    r.engine().setTimeScale(c.number(0));
    return Outcome::ok();
  });
  addCommand("physics-phase", [](ScenarioRunner& r, const ScenarioCommand& c) {
    // Without an argument it prints the phase, with one it sets it. Scripts use milliseconds and
    // the engine nanoseconds: 2.5 becomes 2500000, rounded to the nearest.
    if (c.args.empty())
      r.out() << fmt::format("physics phase: {:.6f} ms", static_cast<double>(r.engine().physicsPhaseNs()) / 1e6) << '\n';
    else
      r.engine().setPhysicsPhaseNs(static_cast<int64_t>(std::llround(c.number(0) * 1e6)));
    return Outcome::ok();
  });
  addCommand("click", onObject([](ScenarioRunner& r, const ScenarioCommand&, SceneObject& o) {
    Ref<Button> button = o.getComponent<Button>();
    if (!button) return Outcome::failed("the object has no Button");
    // Checked before the button's own reasons, so a covered game always gives the same message.
    // After the click one frame is run, so the next command sees the state a frame later.
    if (r.engine().suspended()) return Outcome::failed(kCoveredRefusal);
    if (std::string refusal = clickRefusal(button); !refusal.empty()) return Outcome::failed(refusal);
    button->click();
    r.runFrames(1);
    return Outcome::ok();
  }));
  addCommand("expect-log", [](ScenarioRunner& r, const ScenarioCommand& c) {
    // The next expect-log looks after the line this one matched, so lines of one frame are checked in order.
    const size_t from = r.expectLogMark_, end = r.sink_->count();
    const long found = r.sink_->find(from, c.args[0]);
    r.expectLogMark_ = found >= 0 ? static_cast<size_t>(found) + 1 : end;
    if (found >= 0) return Outcome::ok();
    return Outcome::failed(fmt::format("none of the {} lines written since the previous expect-log contains it", end - from));
  });
  addLogCommands();
  addCommand("expect-active", onObject([](ScenarioRunner&, const ScenarioCommand& c, SceneObject& o) {
    const bool want = c.args[1] == "true";
    if (o.activeInHierarchy() == want) return Outcome::ok();
    // Tells an object that is off itself from one held off by a parent, which otherwise look the
    // same to the script's writer.
    if (want && o.activeSelf()) return Outcome::failed("it is inactive: it is switched on, but an ancestor is off");
    return Outcome::failed(want ? "it is inactive" : "it is active");
  }));
  addCommand("expect-text", onObject([](ScenarioRunner&, const ScenarioCommand& c, SceneObject& o) {
    Ref<Text> text = o.getComponent<Text>();
    if (!text) return Outcome::failed("the object has no Text");
    std::string got = text->text();
    if (got == c.args[1]) return Outcome::ok();
    return Outcome::failed("it reads " + quoteScenarioWord(got));
  }));
  addCommand("expect-pref", [](ScenarioRunner& r, const ScenarioCommand& c) {
    for (const PreferenceEntry& e : r.engine().prefs().entries())
      if (e.key == c.args[0])
        return e.value == c.args[1] ? Outcome::ok() : Outcome::failed("the store has " + formatPreferenceEntry(e));
    return Outcome::failed("it is not set");
  });
  addCommand("expect-field", onObject([](ScenarioRunner&, const ScenarioCommand& c, SceneObject& o) {
    // Splits at the first dot: `Door.open` gives `Door` and `open`. The dot must be there, since
    // the second substr throws when it would start past the end.
    const std::string typeName = c.args[1].substr(0, c.args[1].find('.'));
    const std::string fieldName = c.args[1].substr(typeName.size() + 1);
    // The first component of that type name decides, pass or fail; further ones of the same type
    // on the object are not looked at.
    for (const auto& owned : o.components()) {
      Component* component = owned.get();
      if (component->typeName() != typeName || !component->typeInfo()) continue;
      const FieldInfo* field = nullptr;
      // The search does not stop at a match, so if a name occurs twice in allFields() the later
      // field is used.
      for (const FieldInfo* f : component->typeInfo()->allFields())
        if (f->name == fieldName) field = f;
      if (!field) return Outcome::failed(fmt::format("{} has no field '{}' ({} has: {})", typeName, fieldName, typeName,
                                                     component->typeInfo()->fieldNames()));
      // The parse is told not to throw. `3` and `true` become a number and a bool, while a bare
      // word such as `Kitchen` is no JSON and is compared as a string. To expect the string 3, the
      // argument needs JSON quotes of its own.
      nlohmann::json want = nlohmann::json::parse(c.args[2], nullptr, false);
      if (want.is_discarded()) want = c.args[2];
      const nlohmann::json got = field->write(component);
      if (got == want) return Outcome::ok();
      return Outcome::failed("it is " + got.dump());
    }
    return Outcome::failed("the object has no " + typeName);
  }));
  addCommand("expect-count", [](ScenarioRunner& r, const ScenarioCommand& c) {
    const auto want = static_cast<size_t>(c.number(1));
    size_t count = 0;
    // Objects already on their way out are left out, though they are still in the engine's order.
    // Type names are compared exactly, so a component of a derived type with its own name does not
    // count.
    for (SceneObject* o : r.engine().order())
      if (!o->beingDestroyed())
        for (const auto& component : o->components())
          if (component->typeName() == c.args[0]) ++count;
    if (count == want) return Outcome::ok();
    return Outcome::failed(fmt::format("there {} {} {}", count == 1 ? "is" : "are", count, c.args[0]));
  });
  addCommand("expect-timescale", [](ScenarioRunner& r, const ScenarioCommand& c) {
    // An exact comparison with no tolerance.
    if (r.engine().timeScale() == c.number(0)) return Outcome::ok();
    return Outcome::failed(fmt::format("it is {}", r.engine().timeScale()));
  });
  addCommand("expect-audio", [](ScenarioRunner& r, const ScenarioCommand& c) {
    const AudioSystem* audio = r.engine().findSystem<AudioSystem>();
    // An engine without an audio system counts as playing.
    const bool paused = audio && audio->paused();
    if (paused == (c.args[0] == "paused")) return Outcome::ok();
    return Outcome::failed(paused ? "the audio is paused" : "the audio plays");
  });
  addCommand("expect-rotation", onObject([](ScenarioRunner&, const ScenarioCommand& c, SceneObject& o) {
    const glm::vec3 degrees(c.number(1), c.number(2), c.number(3));
    const glm::quat got = o.transform().rotation();
    // The same rotation within a hundredth of a degree (in double: a float's dot product of two unit
    // quaternions cannot tell angles that small apart); q and -q are one rotation.
    const glm::dquat a = glm::normalize(glm::dquat(got)), b = glm::normalize(glm::dquat(eulerToQuat(degrees)));
    // The angle between two unit quaternions is twice the arc cosine of their dot product.
    // Rounding can push that product just above 1, where acos gives nan and equal rotations would
    // fail, hence the min.
    const double apart = 2.0 * std::acos(std::min(1.0, std::fabs(glm::dot(a, b))));
    if (apart <= glm::radians(0.01)) return Outcome::ok();
    return Outcome::failed("it is turned by " + FieldCodec<glm::quat>::write(got).dump());
  }));
  addCommand("state", onObject([](ScenarioRunner& r, const ScenarioCommand&, SceneObject& o) {
    r.out() << dumpObject(o).dump() << '\n';
    return Outcome::ok();
  }));
  addCommand("expect-state-hash", [](ScenarioRunner& r, const ScenarioCommand& c) { return r.expectStateHash(c.args[0]); });
}

void ScenarioRunner::addLogCommands() {
  addCommand("expect-no-log", [](ScenarioRunner& r, const ScenarioCommand& c) {
    // Two forms. With the text alone no frame is run and only lines already written are searched;
    // expect-log's mark stays where it is. With a frame count the command runs that many frames
    // itself and fails at the first one that writes a match, ignoring earlier lines.
    if (c.args.size() == 1) {
      // The lines expect-log would look at next: since the line the previous expect-log matched.
      const long found = r.sink_->find(r.expectLogMark_, c.args[0]);
      if (found < 0) return Outcome::ok();
      return Outcome::failed("a line written since the previous expect-log contains it: " + r.sink_->line(found));
    }
    const long long frames = std::stoll(c.args[1]);
    const size_t from = r.sink_->count();
    for (long long i = 1; i <= frames; ++i) {
      r.engine().runFrame(r.options().frameSeconds);
      if (const long found = r.sink_->find(from, c.args[0]); found >= 0)
        return Outcome::failed(fmt::format("a line written in frame {} of the {} contains it: {}", i, frames, r.sink_->line(found)));
    }
    return Outcome::ok();
  });
  addCommand("expect-log-count", [](ScenarioRunner& r, const ScenarioCommand& c) {
    const std::vector<int64_t> frames = r.sink_->framesOf(0, c.args[0]);
    const size_t want = std::stoull(c.args[1]);
    if (frames.size() == want) return Outcome::ok();
    if (frames.empty()) return Outcome::failed(fmt::format("no line written so far contains it, not {}", want));
    return Outcome::failed(fmt::format("{} line{} written so far contain{} it ({}), not {}", frames.size(),
                                       frames.size() == 1 ? "" : "s", frames.size() == 1 ? "s" : "",
                                       frameList(frames), want));
  });
  addCommand("expect-log-at", [](ScenarioRunner& r, const ScenarioCommand& c) {
    const int64_t frame = std::stoll(c.args[1]), last = r.engine().time().frame;
    // Refused separately, since a frame still to come would otherwise be reported as one that
    // lacks the line.
    if (frame > last) return Outcome::failed(fmt::format("frame {} has not run yet: the last frame run is {}", frame, last));
    const std::vector<int64_t> frames = r.sink_->framesOf(0, c.args[0]);
    for (int64_t f : frames)
      if (f == frame) return Outcome::ok();
    if (frames.empty()) return Outcome::failed(fmt::format("no line of frame {} contains it, nor any other", frame));
    return Outcome::failed(fmt::format("no line of frame {} contains it; lines of {} do", frame, frameList(frames)));
  });
}

// Compares the engine's present state with a stored file, or writes that file when refreshing. A
// relative name is taken from the script's folder, not the working directory.
ScenarioRunner::Outcome ScenarioRunner::expectStateHash(const std::string& file) {
  const std::filesystem::path path = std::filesystem::path(scriptFolder_) / file;
  const GoldenState now = captureGoldenState(engine_);
  const std::string refresh = "if the change is meant, refresh the file with scripts/refresh-golden and commit it";
  if (options_.refreshGolden) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush is part of the check: a write error may show only when buffered data reaches the
    // disk.
    if (!(out << formatGoldenState(now)) || !out.flush()) return Outcome::failed("cannot write " + path.string());
    out_ << fmt::format("wrote {}: {} objects, total {:016x}", path.string(), now.entries.size(), now.total) << '\n';
    return Outcome::ok();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Outcome::failed(fmt::format("there is no {} to compare with: make it with scripts/refresh-golden", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  GoldenState stored;
  std::string error;
  if (!parseGoldenState(text.str(), stored, error))
    return Outcome::failed(fmt::format("{}: {}; {}", path.string(), error, refresh));
  // The totals alone decide; the stored entries serve only to describe the difference once they
  // disagree.
  if (stored.total == now.total) return Outcome::ok();
  return Outcome::failed(fmt::format("the state differs from {} (total {:016x} stored, {:016x} now): {}; {}", path.string(),
                                     stored.total, now.total, describeGoldenDifference(stored, now), refresh));
}

}  // namespace hd
