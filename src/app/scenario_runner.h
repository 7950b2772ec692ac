// Plays a scenario script against an engine, headless, frame by frame at a fixed frame time: every
// debug line is printed as it is written ("F<frame> <level> <text>"), expectations are checked, and
// the run ends with 0 (all held), 1 (an expectation or a step failed) or 2 (the script is wrong).
// A package's commands (virtual input, character and car: input_commands.h) are added with
// addCommand; those of packages the engine does not have yet (ads, push, the dependency check) stop
// the run as a script error.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario_script.h"
#include "platform/text/log.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace hd {

class Engine;

/// Why `click` and `button` refuse while the engine is suspended under an overlay.
inline constexpr const char* kCoveredRefusal = "an ad is on screen and takes all input (end it with ads finish)";

enum class ScenarioStatus { Passed = 0, Failed = 1, ScriptError = 2 };

struct ScenarioOptions {
  /// The fixed length of every frame, in seconds.
  double frameSeconds = 1.0 / 60;
  /// The scene `start` with no name loads: the build's first scene.
  std::string firstScene;
  /// Prints each command, as "> <command>", before it runs.
  bool echoCommands = false;
  /// `expect-state-hash FILE` writes FILE with the state it finds instead of comparing.
  bool refreshGolden = false;
};

class ScenarioRunner {
 public:
  /// What a command did: an empty message is success. `status` says whether a failure is the game's
  /// (Failed) or the script's (ScriptError).
  struct Outcome {
    ScenarioStatus status = ScenarioStatus::Passed;
    std::string message;
    static Outcome ok() { return {}; }
    static Outcome failed(std::string why) { return {ScenarioStatus::Failed, std::move(why)}; }
    static Outcome scriptError(std::string why) { return {ScenarioStatus::ScriptError, std::move(why)}; }
  };
  using Handler = std::function<Outcome(ScenarioRunner&, const ScenarioCommand&)>;

  /// Starts printing `engine`'s debug lines to `out` at once, so lines written while the engine is set
  /// up are printed too.
  ScenarioRunner(Engine& engine, std::ostream& out, ScenarioOptions options = {});
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  /// Gives a command of the language (one that parseScenarioScript knows) its implementation,
  /// replacing any built-in one.
  void addCommand(const std::string& name, Handler handler);

  /// Runs the script's commands in order and stops at the first that does not succeed, printing
  /// "<file>:<line>: <command>: <why>".
  ScenarioStatus run(const ScenarioScript& script);

  /// The scene `start` with no name loads (known once the engine's settings are read).
  void setFirstScene(std::string name) { options_.firstScene = std::move(name); }

  // For command handlers.
  Engine& engine() { return engine_; }
  const ScenarioOptions& options() const { return options_; }
  std::ostream& out() { return out_; }
  void runFrames(long long n);
  /// How many frames `seconds` of the fixed frame time fill (rounded up).
  long long framesFor(double seconds) const;
  /// Runs framesFor(seconds) frames.
  void runFramesFor(double seconds) { runFrames(framesFor(seconds)); }
  /// The object at `path` (names from a root of the loaded scene, then of the kept objects; the first
  /// match counts), or an empty handle.
  ObjectRef findObject(std::string_view path) const;

 private:
  class PrintingSink;

  Outcome runCommand(const ScenarioCommand& cmd);
  void addBuiltInCommands();
  void addLogCommands();
  Outcome expectStateHash(const std::string& file);

  Engine& engine_;
  std::ostream& out_;
  ScenarioOptions options_;
  std::shared_ptr<PrintingSink> sink_;
  std::map<std::string, Handler> handlers_;
  size_t expectLogMark_ = 0;  // expect-log looks from here: after the line the previous one matched
  std::string scriptFolder_;  // the running script's folder: where expect-state-hash files lie
};

/// A handler for a command whose first argument is an object path: fails when nothing is there,
/// else calls fn(runner, command, object).
template <class F>
ScenarioRunner::Handler onObject(F fn) {
  return [fn](ScenarioRunner& r, const ScenarioCommand& c) -> ScenarioRunner::Outcome {
    SceneObject* o = r.findObject(c.args[0]).get();
    if (!o) return ScenarioRunner::Outcome::failed(fmt::format("no object at '{}'", c.args[0]));
    return fn(r, c, *o);
  };
}

}  // namespace hd
