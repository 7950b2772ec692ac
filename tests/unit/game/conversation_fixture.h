// A small gameplay scene for the typer and conversation tests: a GameManager, a level whose first task
// holds a conversation of two speakers, two shots and a subtitle typer, and an empty second task.
// Tests change the scene's JSON before loading it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_statics.h"
#include "core/game_types.h"
#include "core/level_handler.h"
#include "interactions/conversation_controller.h"
#include "interactions/text_typer.h"
#include "../engine_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/temp_folder.h"
#include "platform/ui/ui_text.h"

namespace talktest {

constexpr double kFrame = 1.0 / 60.0;

inline const char* kTalkScene = R"({
  "scene": "Talk",
  "objects": [
    { "id": "gm", "name": "GameManager", "components": [
      { "type": "GameManager", "Gamelevels": ["#level.LevelHandler"], "InvectorStuff": "#family", "MomController": "#mom" } ] },
    { "id": "family", "name": "Family", "children": [ { "id": "mom", "name": "Mom" } ] },
    { "id": "level", "name": "Level", "components": [
      { "type": "LevelHandler", "_LevelTask": [ { "Tasks": "#talk" }, { "Tasks": "#after" } ] } ] },
    { "id": "talk", "name": "Talk", "active": false, "children": [
      { "id": "director", "name": "Director", "components": [
        { "type": "ConversationController", "Player1_anim": "#first.Animator", "Player2_anim": "#second.Animator",
          "Cam1": "#cam1", "Cam2": "#cam2", "Typer": "#subtitle.TextTyper", "Dialogues": ["ab", "cd", "ef"] } ] },
      { "id": "first", "name": "First", "components": [ { "type": "Animator", "controller": "talker" } ] },
      { "id": "second", "name": "Second", "components": [ { "type": "Animator", "controller": "talker" } ] },
      { "id": "cam1", "name": "Cam1", "components": [ { "type": "Camera" } ] },
      { "id": "cam2", "name": "Cam2", "active": false, "components": [ { "type": "Camera" } ] },
      { "id": "subtitle", "name": "Subtitle", "components": [
        { "type": "Text" },
        { "type": "TextTyper", "TextObj": "#subtitle.Text", "conversation": "#director.ConversationController" } ] }
    ] },
    { "id": "after", "name": "After", "active": false }
  ]
})";

/// The Talk scene, editable before `load()`; afterwards the engine runs it.
struct TalkScene {
  nlohmann::json scene = nlohmann::json::parse(kTalkScene);
  hd::TempFolder content{"hd-talk"};
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();

  TalkScene() {
    hd::registerPlatformTypes();
    game::registerGameTypes();
    game::resetGameStatics();
    engine.log().addSink(log);
    auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
    animation.library().add({"talker", {{"Talk", hd::ParameterKind::Trigger}, {"Idle", hd::ParameterKind::Trigger}}});
  }

  /// The scene's JSON for the object with `id` (searched depth-first).
  nlohmann::json& object(const std::string& id) {
    nlohmann::json* found = findIn(scene["objects"], id);
    if (!found) throw std::runtime_error("no object " + id + " in the Talk scene");
    return *found;
  }
  /// The conversation's component, and the subtitle typer's, as written.
  nlohmann::json& conversationJson() { return object("director")["components"][0]; }
  nlohmann::json& typerJson() { return object("subtitle")["components"][1]; }

  /// Writes the scene and loads it; the level's first task starts the conversation at frame 1.
  void load() {
    std::filesystem::create_directories(content.path() / "scenes");
    std::ofstream(content.path() / "scenes/talk.json") << scene.dump(2);
    engine.scenes().addProvider(std::make_shared<hd::JsonSceneProvider>(content.path()));
    ASSERT_TRUE(engine.scenes().loadNow("Talk")) << lines();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  /// Runs frames until frame `f` has run.
  void runTo(int64_t f) {
    while (engine.time().frame < f) engine.runFrame(kFrame);
  }

  template <class T>
  T& get(const std::string& path) {
    return hdtest::componentAt<T>(engine, path);
  }
  game::ConversationController& talk() { return get<game::ConversationController>("Talk/Director"); }
  game::TextTyper& typer() { return get<game::TextTyper>("Talk/Subtitle"); }
  std::string subtitle() { return get<hd::Text>("Talk/Subtitle").text(); }
  const std::vector<hd::TriggerRecord>& firstSpeaker() { return get<hd::Animator>("Talk/First").triggerHistory(); }
  const std::vector<hd::TriggerRecord>& secondSpeaker() { return get<hd::Animator>("Talk/Second").triggerHistory(); }
  bool active(const std::string& path) { return engine.find(path)->activeInHierarchy(); }
  int taskCount() { return get<game::LevelHandler>("Level").TaskCount; }

  /// Every log line, "LEVEL text", for failure messages and checks.
  std::string lines() const {
    std::string out;
    for (auto& l : log->lines()) out += hd::formatLogLine(l) + "\n";
    return out;
  }
  std::vector<std::string> texts(hd::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : log->lines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }

 private:
  static nlohmann::json* findIn(nlohmann::json& objects, const std::string& id) {
    for (auto& o : objects) {
      if (o.value("id", "") == id) return &o;
      if (o.contains("children"))
        if (nlohmann::json* found = findIn(o["children"], id)) return found;
    }
    return nullptr;
  }
};

}  // namespace talktest
