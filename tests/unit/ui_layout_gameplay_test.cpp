// The gameplay scene's HUD and panels as the window lays them out at common window shapes: each panel
// shown on its own stays on the screen and its buttons do not cover one another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_content_engine.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "render/ui/ui_layout.h"

namespace {

bool overlap(const hd::PixelRect& a, const hd::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(GameplayUiLayout, EveryPanelStaysOnTheScreenWithItsButtonsApartAtEveryWindowShape) {
  gametest::GameContentEngine game;
  ASSERT_TRUE(game.setUp()) << game.error;
  hd::Engine& engine = game.engine;
  ASSERT_TRUE(engine.scenes().loadNow("Gameplay"));
  hd::ObjectRef canvas = engine.find("Canvas");
  ASSERT_TRUE(canvas);
  const std::vector<hd::SceneObject*> panels = canvas->children();
  ASSERT_GE(panels.size(), 10u);

  const std::vector<std::pair<float, float>> windows = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}};
  for (hd::SceneObject* panel : panels) {
    for (hd::SceneObject* other : panels) other->setActive(other == panel);
    for (auto [width, height] : windows) {
      const std::string where = panel->path() + " at " + std::to_string(int(width)) + "x" + std::to_string(int(height));
      const hd::UiFrame f = hd::layOutUi(engine, width, height);
      for (const hd::UiDraw& d : f.draws) {
        EXPECT_GE(d.rect.x, -0.01f) << where;
        EXPECT_GE(d.rect.y, -0.01f) << where;
        EXPECT_LE(d.rect.x + d.rect.width, width + 0.01f) << where;
        EXPECT_LE(d.rect.y + d.rect.height, height + 0.01f) << where;
      }
      for (size_t i = 0; i < f.buttons.size(); ++i)
        for (size_t j = i + 1; j < f.buttons.size(); ++j)
          EXPECT_FALSE(overlap(f.buttons[i].rect, f.buttons[j].rect))
              << where << ": " << f.buttons[i].button->object().path() << " and "
              << f.buttons[j].button->object().path();
    }
  }
  game::resetGameStatics();
}

}  // namespace
