// The settings screen's behaviour over a fake link: its texts and sliders follow the link, a dragged
// slider and a pressed row reach it, Open and Close show and hide the screen, and without a link it
// says the settings belong to the window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <stdexcept>

#include "../game_content_engine.h"
#include "core/game_manager.h"
#include "frontend/desktop_settings_link.h"
#include "platform/packages/virtual_input.h"
#include "frontend/settings_screen.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "render/ui/ui_layout.h"

namespace {

struct FakeLink : game::DesktopSettingsLink {
  std::map<std::string, float, std::less<>> values{{"musicVolume", 0.5f}};
  std::vector<std::string> calls;
  std::string text(std::string_view row) const override {
    auto it = values.find(row);
    return it == values.end() ? "?" : std::to_string(static_cast<int>(it->second * 100 + 0.5f));
  }
  float slider(std::string_view row) const override {
    auto it = values.find(row);
    return it == values.end() ? 0.0f : it->second;
  }
  void setSlider(std::string_view row, float value) override {
    values[std::string(row)] = value;
    calls.push_back("slide " + std::string(row));
  }
  void step(std::string_view row, int direction) override {
    values[std::string(row)] += 0.1f * static_cast<float>(direction);
    calls.push_back("step " + std::string(row));
  }
  std::string notice() const override { return "notice"; }
  void closed() override { calls.push_back("closed"); }
};

// The shipped menu, its settings screen opened from the main screen's Settings button.
struct MenuSettings : ::testing::Test {
  gametest::GameContentEngine g;
  FakeLink link;

  void SetUp() override {
    ASSERT_TRUE(g.setUp()) << g.error;
    ASSERT_TRUE(g.engine.scenes().loadNow("Mainmenu"));
    frames(1);
  }
  ~MenuSettings() override {
    game::DesktopSettingsLink::installed = nullptr;
    game::resetGameStatics();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) g.engine.runFrame(1.0 / 60);
  }
  hd::SceneObject& at(const std::string& path) {
    hd::ObjectRef o = g.engine.find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  void click(const std::string& path) {
    at(path).getComponent<hd::Button>()->click();
    frames(1);
  }
  static constexpr const char* kPanel = "Canvas/SettingsScreen/Panel/";
  std::string text(const std::string& path) { return at(kPanel + path).getComponent<hd::Text>()->text(); }
  hd::Slider& slider(const std::string& name) { return *at(kPanel + name).getComponent<hd::Slider>(); }
};

TEST_F(MenuSettings, TheScreenFollowsTheLinkAndPassesOnDragsAndPresses) {
  game::DesktopSettingsLink::installed = &link;
  EXPECT_FALSE(at("Canvas/SettingsScreen").activeSelf());
  click("Canvas/MainmenuScreen/Settings");
  ASSERT_TRUE(at("Canvas/SettingsScreen").activeSelf());
  EXPECT_EQ(text("Music volume value"), "50");
  EXPECT_FLOAT_EQ(slider("Music volume slider").value(), 0.5f);
  EXPECT_EQ(text("Notice"), "notice");

  // A drag reaches the link at once; the link's answer is what the screen shows.
  slider("Music volume slider").setValue(0.3f);
  frames(1);
  EXPECT_EQ(link.calls, (std::vector<std::string>{"slide musicVolume"}));
  EXPECT_EQ(text("Music volume value"), "30");
  frames(2);  // an unmoved slider sends nothing more
  EXPECT_EQ(link.calls.size(), 1u);

  click(std::string(kPanel) + "More music volume");
  click(std::string(kPanel) + "Less master volume");
  click(std::string(kPanel) + "Key back");
  EXPECT_EQ(link.calls, (std::vector<std::string>{"slide musicVolume", "step musicVolume", "step masterVolume",
                                                  "step key.back"}));
  EXPECT_EQ(text("Music volume value"), "40");
  EXPECT_FLOAT_EQ(slider("Music volume slider").value(), 0.4f);

  click(std::string(kPanel) + "Close");
  EXPECT_FALSE(at("Canvas/SettingsScreen").activeSelf());
  EXPECT_EQ(link.calls.back(), "closed");
  EXPECT_TRUE(at("Canvas/MainmenuScreen").activeSelf());
}

TEST_F(MenuSettings, WithoutTheWindowTheScreenSaysSoAndChangesNothing) {
  click("Canvas/MainmenuScreen/Settings");
  EXPECT_EQ(text("Music volume value"), "-");
  EXPECT_NE(text("Notice").find("play in the window"), std::string::npos);
  click(std::string(kPanel) + "More music volume");
  // Back closes it (and not the main screen's Exit, which it covers).
  g.engine.findSystem<hd::VirtualInput>()->press("Back");
  frames(3);
  EXPECT_FALSE(at("Canvas/SettingsScreen").activeSelf());
  EXPECT_FALSE(at("Canvas/ExitScreen").activeSelf());
}

bool overlap(const hd::PixelRect& a, const hd::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(MenuSettings, TheOpenScreenFitsEveryWindowShapeWithItsButtonsApart) {
  click("Canvas/MainmenuScreen/Settings");
  // The screen alone (the menu under it has its own layout test).
  for (hd::SceneObject* other : at("Canvas").children())
    if (other->name() != "SettingsScreen") other->setActive(false);
  for (auto [width, height] : std::vector<std::pair<float, float>>{{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}}) {
    const std::string where = std::to_string(int(width)) + "x" + std::to_string(int(height));
    const hd::UiFrame f = hd::layOutUi(g.engine, width, height);
    for (const hd::UiDraw& d : f.draws) {
      EXPECT_GE(d.rect.x, -0.01f) << where;
      EXPECT_GE(d.rect.y, -0.01f) << where << " " << d.rect.width << "x" << d.rect.height << " " << d.text << d.sprite;
      EXPECT_LE(d.rect.x + d.rect.width, width + 0.01f) << where;
      EXPECT_LE(d.rect.y + d.rect.height, height + 0.01f) << where;
    }
    int reachable = 0;
    for (size_t i = 0; i < f.buttons.size(); ++i) {
      ++reachable;
      for (size_t j = i + 1; j < f.buttons.size(); ++j)
        EXPECT_FALSE(overlap(f.buttons[i].rect, f.buttons[j].rect))
            << where << ": " << f.buttons[i].button->object().path() << " and " << f.buttons[j].button->object().path();
    }
    EXPECT_EQ(reachable, 9 * 2 + 8 + 1) << where;  // < and > per row, a key button each, Done
  }
}

TEST(SettingsScreenContent, ThePauseScreenOpensItsOwnCopy) {
  gametest::GameContentEngine g;
  ASSERT_TRUE(g.setUp()) << g.error;
  ASSERT_TRUE(g.engine.scenes().loadNow("Gameplay"));
  for (int i = 0; i < 40; ++i) g.engine.runFrame(1.0 / 60);  // past the scene's fade-in
  hd::ObjectRef button = g.engine.find("Canvas/PauseScreen/Settings");
  hd::ObjectRef screen = g.engine.find("Canvas/PauseScreen/SettingsScreen");
  ASSERT_TRUE(button) << "no pause screen Settings button";
  ASSERT_TRUE(screen) << "no pause screen SettingsScreen";
  game::GameManager::Instance->LevelPause();
  g.engine.runFrame(1.0 / 60);
  button->getComponent<hd::Button>()->click();
  g.engine.runFrame(1.0 / 60);  // at time scale 0, as paused
  EXPECT_TRUE(screen->activeInHierarchy());
  // Back closes the settings, not the pause screen under it: its Resume is covered.
  g.engine.findSystem<hd::VirtualInput>()->press("Back");
  for (int i = 0; i < 3; ++i) g.engine.runFrame(1.0 / 60);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_TRUE(game::GameManager::Instance->PauseScreen->activeSelf());
  game::resetGameStatics();
}

}  // namespace
