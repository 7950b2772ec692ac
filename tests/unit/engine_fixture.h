// Shared helpers for engine tests: a component that records its hooks, and an engine with a memory log.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace hdtest {

constexpr double kFrame = 1.0 / 60.0;

/// The first component of type T on the object at `path` of `engine`; throws (failing the test) when
/// the object or the component is missing.
template <class T>
T& componentAt(hd::Engine& engine, const std::string& path) {
  hd::ObjectRef o = engine.find(path);
  if (!o) throw std::runtime_error("no object at " + path);
  hd::Ref<T> c = o->getComponent<T>();
  if (!c) throw std::runtime_error("no such component on " + path);
  return *c;
}

/// Records "<name>.<hook>" for every hook into a shared journal; optional callbacks per hook.
class Probe : public hd::Component {
 public:
  Probe(std::string label, std::vector<std::string>* journal) : label(std::move(label)), journal(journal) {}
  std::string label;
  std::vector<std::string>* journal = nullptr;
  std::function<void(Probe&)> onCreateFn, onActivateFn, onStartFn, onFrameFn, onPhysicsFn, onDeactivateFn,
      onDestroyFn;

  void onCreate() override { hit("create", onCreateFn); }
  void onActivate() override { hit("activate", onActivateFn); }
  void onStart() override { hit("start", onStartFn); }
  void onFrame() override { hit("frame", onFrameFn); }
  void onPhysicsStep() override {
    if (onPhysicsFn) hit("physics", onPhysicsFn);  // only probes that ask for it, to keep journals short
  }
  void onDeactivate() override { hit("deactivate", onDeactivateFn); }
  void onDestroy() override { hit("destroy", onDestroyFn); }

 private:
  void hit(const char* hook, std::function<void(Probe&)>& fn) {
    if (journal) journal->push_back(label + "." + hook);
    if (fn) fn(*this);
  }
};

/// An engine whose log lines are kept in memory.
struct TestEngine {
  std::vector<std::string> journal;  // declared first: the engine's teardown hooks still write to it
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> logSink = std::make_shared<hd::MemoryLogSink>();
  std::shared_ptr<hd::CodeSceneProvider> scenes = std::make_shared<hd::CodeSceneProvider>();

  TestEngine() {
    engine.log().addSink(logSink);
    engine.scenes().addProvider(scenes);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  /// Log lines as "F<frame> <level> <text>".
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (auto& l : logSink->lines()) out.push_back(hd::formatLogLine(l));
    return out;
  }
  hd::Ref<Probe> probe(hd::SceneObject& o, std::string label) {
    return o.addComponent<Probe>(std::move(label), &journal);
  }
  /// A probe on a detached object of a build (no hooks run until the build enters the engine).
  Probe& probe(hd::SceneBuild&, hd::SceneObject& o, std::string label) {
    auto up = std::make_unique<Probe>(std::move(label), &journal);
    Probe& p = *up;
    o.addComponent(std::move(up), hd::detail::hookBitsOf<Probe>(), nullptr);
    return p;
  }
};

}  // namespace hdtest
