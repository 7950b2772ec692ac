// An engine set up on the game's own content folder, as the homeday command sets one up: the game's
// types registered, its statics at their launch values, the log kept in memory. For tests that check
// the shipped content itself.
#pragma once

#include <memory>
#include <string>

#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/text/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/core/standard_systems.h"

namespace gametest {

struct GameContentEngine {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  std::shared_ptr<hd::JsonSceneProvider> scenes;
  std::string error;

  /// False with `error` set when the content does not set up.
  bool setUp() {
    game::registerGameTypes();
    game::resetGameStatics();
    engine.log().addSink(log);
    return hd::setUpEngine(engine, {HOMEDAY_SOURCE_DIR "/content", {}, true, nullptr}, error, &scenes);
  }
};

}  // namespace gametest
