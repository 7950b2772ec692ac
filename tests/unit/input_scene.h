// The fixture of tests that drive the UI's input packages (focus navigation, on-screen controls)
// through the player's input: a scene-file engine with the platform's types and the virtual input.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/platform_types.h"
#include "platform/packages/virtual_input.h"
#include "scene_fixture.h"

namespace scenetest {

struct InputScene : testing::Test {
  SceneEngine s;
  hd::Engine& engine = s.engine;
  hd::VirtualInput& input =
      static_cast<hd::VirtualInput&>(engine.addSystem(std::make_unique<hd::VirtualInput>(engine)));

  /// Writes `text` as the content file `file` and loads the scene `name` from it, with no error line.
  void load(const std::string& file, const std::string& name, const char* text) {
    hd::registerPlatformTypes();
    s.content.write(file, text);
    ASSERT_TRUE(engine.scenes().loadNow(name));
    ASSERT_THAT(s.errors(), testing::IsEmpty());
  }
};

}  // namespace scenetest
