// Shared helpers for scene-file tests: a throwaway content folder, small registered component types,
// and an engine whose log is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/temp_folder.h"
#include "platform/core/type_registry.h"

namespace scenetest {

enum class Mood { Calm, Cheerful, Grumpy };

/// A record inside a component's list.
struct Waypoint {
  std::string label;
  glm::vec3 at{0.0f};
  hd::ObjectRef marker;
  float wait = 0.5f;
};

class Lamp : public hd::Component {
 public:
  bool on = false;
  int watts = 40;
  float brightness = 1.0f;
  std::string label;
  hd::Color tint;
  Mood mood = Mood::Calm;
  glm::vec2 size{1.0f, 1.0f};
  std::vector<int> levels;
  int created = 0;

  void onCreate() override { ++created; }
  void toggle() { on = !on; }
  void setWatts(int w) { watts = w; }
  void dim(float b) { brightness = b; }
  void rename(std::string s) { label = std::move(s); }
  void explode() { throw std::runtime_error("bulb burst"); }
};

class FancyLamp : public Lamp {
 public:
  std::string style = "plain";
};

class Switch : public hd::Component {
 public:
  hd::Ref<Lamp> lamp;
  hd::ObjectRef target;
  hd::ObjectRef pivot;
  std::vector<hd::Ref<Lamp>> lamps;
  std::vector<Waypoint> route;
  hd::Event onPress;
  hd::Ref<hd::Component> anything;
};

class Door : public hd::Component {
 public:
  int direction = 1;
  hd::Ref<Switch> opener;
  hd::ObjectRef leaf;
};

/// Holds an object reference behind a property, which references can't be read through.
class Relay : public hd::Component {
 public:
  hd::ObjectRef to;
};

/// Registers the fixture types once per process (the registry is process-wide).
inline void registerFixtureTypes() {
  static bool done = [] {
    auto& r = hd::TypeRegistry::instance();
    r.addEnum<Mood>("FxMood", {{"Calm", Mood::Calm}, {"Cheerful", Mood::Cheerful}, {"Grumpy", Mood::Grumpy}});
    r.addRecord<Waypoint>("FxWaypoint")
        .field("label", &Waypoint::label)
        .field("at", &Waypoint::at)
        .field("marker", &Waypoint::marker)
        .field("wait", &Waypoint::wait);
    r.add<Lamp>("FxLamp")
        .field("on", &Lamp::on)
        .field("watts", &Lamp::watts)
        .field("brightness", &Lamp::brightness)
        .field("label", &Lamp::label)
        .field("tint", &Lamp::tint)
        .field("mood", &Lamp::mood)
        .field("size", &Lamp::size)
        .field("levels", &Lamp::levels)
        .operation("Toggle", &Lamp::toggle)
        .operation("SetWatts", &Lamp::setWatts)
        .operation("Dim", &Lamp::dim)
        .operation("Rename", &Lamp::rename)
        .operation("Explode", &Lamp::explode);
    r.add<FancyLamp, Lamp>("FxFancyLamp").field("style", &FancyLamp::style);
    r.add<Switch>("FxSwitch")
        .field("lamp", &Switch::lamp)
        .field("target", &Switch::target)
        .field("pivot", &Switch::pivot)
        .field("lamps", &Switch::lamps)
        .field("route", &Switch::route)
        .field("onPress", &Switch::onPress)
        .field("anything", &Switch::anything);
    r.add<Door>("FxDoor").field("direction", &Door::direction).field("opener", &Door::opener).field("leaf", &Door::leaf);
    r.add<Relay>("FxRelay").property<hd::ObjectRef>(
        "to", [](const Relay& x) { return x.to; }, [](Relay& x, const hd::ObjectRef& v) { x.to = v; });
    return true;
  }();
  (void)done;
}

/// A content folder in the temp directory, removed with the object.
class TempContent {
 public:
  TempContent() {
    if (!folder_.ok()) throw std::runtime_error("mkdtemp failed");
  }

  const std::filesystem::path& root() const { return folder_.path(); }
  /// Writes `text` to `relative`, making folders as needed.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = root() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  hd::TempFolder folder_{"hd-scenes"};
};

/// An engine with a memory log and a JSON scene provider over a temp content folder.
struct SceneEngine {
  TempContent content;
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  std::shared_ptr<hd::JsonSceneProvider> provider;

  SceneEngine() {
    registerFixtureTypes();
    engine.log().addSink(log);
    provider = std::make_shared<hd::JsonSceneProvider>(content.root());
    engine.scenes().addProvider(provider);
  }
  /// Texts of the error lines written so far.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (auto& l : log->lines())
      if (l.level == hd::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  /// The first component of type T on the object at `path`; fails the test when missing.
  template <class T>
  T& get(const std::string& path) {
    return hdtest::componentAt<T>(engine, path);
  }
};

}  // namespace scenetest
