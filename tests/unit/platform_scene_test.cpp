// The engine's own component types, read from a scene file and used as the game would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/animation_animator.h"
#include "platform/audio/audio_source.h"
#include "platform/view/camera.h"
#include "platform/view/light.h"
#include "platform/scene/scene_loader.h"
#include "platform/view/shape.h"
#include "platform/core/standard_systems.h"
#include "platform/core/state_dump.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene_fixture.h"

namespace {

// Checks that components described in JSON behave through the engine as they would in the game.
// The fixture writes a small content folder, starts an engine on it and loads this menu, whose
// button names its targets by id, two of them declared further down the file. The test then reads
// the parsed fields, clicks the button and looks at what the calls changed. Two further tests
// start engines on the repository's own content, one to see that nothing is logged, the other to
// see that a preference outlives its engine.
constexpr const char* kMenu = R"({
  "scene": "Menu",
  "objects": [
    { "id": "canvas", "name": "Canvas",
      "components": [ { "type": "CanvasGroup", "alpha": 0.5 },
                      { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1] } ],
      "children": [
        { "id": "panel", "name": "Panel",
          "components": [ { "type": "Image", "sprite": "panel", "color": "#336699" } ],
          "children": [
            { "id": "title", "name": "Title", "components": [ { "type": "Text", "text": "Héllo \ud83d\ude00" } ] },
            { "id": "volume", "name": "Volume",
              "components": [ { "type": "Slider", "minValue": 0, "maxValue": 10, "value": 20 } ] } ] },
        { "id": "play", "name": "Play",
          "components": [ { "type": "Button", "onClick": [
              { "call": "#panel/SetActive", "arg": false },
              { "call": "#music.AudioSource/Play" },
              { "call": "#hero.Animator/SetTrigger", "arg": "Talk" } ] } ] } ] },
    { "id": "music", "name": "Music", "components": [ { "type": "AudioSource", "clip": "theme", "loop": true } ] },
    { "id": "hero", "name": "Hero",
      "components": [ { "type": "Animator", "controller": "character" }, { "type": "RigLayer", "weight": 0.5 } ] },
    { "name": "Camera", "components": [ { "type": "Camera", "farClip": 50, "depth": 1 } ] },
    { "name": "Sun", "components": [ { "type": "Light", "lightType": "Point" } ] },
    { "name": "Pillar", "components": [ { "type": "Shape", "kind": "Capsule", "size": [0.5, 2, 0.5],
                                          "color": [1, 0, 0, 1] } ] }
  ]
})";

// With no data argument the engine gets an empty data folder path; only the preference test passes
// a real one.
hd::EngineSetup setupFor(std::filesystem::path content, std::filesystem::path data = {}) {
  hd::EngineSetup s;
  s.contentRoot = std::move(content);
  s.dataDir = std::move(data);
  return s;
}

const std::filesystem::path kShippedContent = std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content";

struct PlatformScene : testing::Test {
  // Declared before the engine, so it is destroyed after it: members go in reverse order.
  scenetest::TempContent content;
  std::vector<std::string> journal;
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();

  void SetUp() override {
    // Added before setup so that lines logged while the engine starts are caught too, and count in
    // the test's final check for an empty log.
    engine.log().addSink(log);
    // The names here must match the menu: the AudioSource asks for the clip "theme", and the
    // button fires "Talk", which the "character" controller declares as a trigger.
    content.write("audio/clips.json", R"({"clips": [{"name": "theme", "length": 2.0}]})");
    content.write("animators/character.json", R"({"parameters": {"Speed": "float", "Talk": "trigger"}})");
    content.write("scenes/menu.json", kMenu);
    content.write("config/app.json", R"({"identifier": "com.example.test", "allowedHosts": ["shop.example"],
                                           "marketWebBase": "https://shop.example/app/"})");
    std::string error;
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on an
    // engine that did not start.
    ASSERT_TRUE(hd::setUpEngine(engine, setupFor(content.root()), error)) << error;
  }
};

TEST_F(PlatformScene, TypesReadFromAFileBehaveAsBuiltInCode) {
  ASSERT_TRUE(engine.scenes().loadNow("Menu"));
  auto text = engine.find("Canvas/Panel/Title")->getComponent<hd::Text>();
  EXPECT_EQ(text->text(), "Héllo 😀");
  EXPECT_EQ(text->utf16().size(), 8u);  // the emoji is two UTF-16 units
  // The file asks for 20 with a maximum of 10, so the value is clamped to 10.
  EXPECT_FLOAT_EQ(engine.find("Canvas/Panel/Volume")->getComponent<hd::Slider>()->value(), 10.0f);
  auto image = engine.find("Canvas/Panel")->getComponent<hd::Image>();
  // The green byte of #336699 is 0x66, which is 102 / 255 = 0.4 as a float channel.
  EXPECT_NEAR(image->color.g, 0x66 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(engine.find("Camera")->getComponent<hd::Camera>()->farClip, 50.0f);
  EXPECT_EQ(engine.find("Sun")->getComponent<hd::Light>()->type, hd::LightType::Point);
  auto pillar = engine.find("Pillar")->getComponent<hd::Shape>();
  EXPECT_EQ(pillar->kind, hd::ShapeKind::Capsule);
  EXPECT_EQ(pillar->size, glm::vec3(0.5f, 2, 0.5f));
  EXPECT_EQ(pillar->color, (hd::Color{1, 0, 0, 1}));

  engine.find("Canvas/Play")->getComponent<hd::Button>()->click();
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(engine.find("Canvas/Panel")->activeSelf());
  EXPECT_TRUE(engine.find("Music")->getComponent<hd::AudioSource>()->isPlaying());
  auto hero = engine.find("Hero")->getComponent<hd::Animator>();
  // Fatal, because the next line indexes the first entry.
  ASSERT_EQ(hero->triggerHistory().size(), 1u);
  EXPECT_EQ(hero->triggerHistory()[0].name, "Talk");
  EXPECT_TRUE(log->lines().empty());

  nlohmann::json dump = hd::dumpObject(*engine.find("Canvas/Panel/Volume"));
  EXPECT_EQ(dump["components"][0]["fields"]["value"], 10.0);
}

TEST(ShippedContent, SettingsAndLibrariesLoadWithoutAProblem) {
  hd::Engine engine;
  auto log = std::make_shared<hd::MemoryLogSink>();
  engine.log().addSink(log);
  std::string error;
  ASSERT_TRUE(hd::setUpEngine(engine, setupFor(kShippedContent), error))
      << error;
  EXPECT_EQ(engine.app().identifier(), "com.homeday.game");
  // Each line logged during setup, whatever its level, becomes its own failure, so one run shows
  // them all.
  for (auto& line : log->lines()) ADD_FAILURE() << hd::formatLogLine(line);
}

TEST(ShippedContent, APreferenceStoreInTheDataFolderKeepsWritesAcrossEngines) {
  scenetest::TempContent data;
  auto setup = [&] { return setupFor(kShippedContent, data.root()); };
  std::string error;
  {
    // The block destroys the first engine before the second starts on the same data folder, so the
    // 500 has to come back from what was stored there. A lost value would read as the default 0.
    hd::Engine engine;
    ASSERT_TRUE(hd::setUpEngine(engine, setup(), error)) << error;
    engine.prefs().setInt("Coins", 500);
  }
  hd::Engine engine;
  ASSERT_TRUE(hd::setUpEngine(engine, setup(), error)) << error;
  EXPECT_EQ(engine.prefs().getInt("Coins", 0), 500);
}

}  // namespace
