// The gameplay scene's HUD and panels as the window lays them out at common window shapes: each panel
// shown on its own stays on the screen and its buttons do not cover one another, and the rating prompt
// shown on the complete screen covers nothing of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_content_engine.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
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

// Every picture and text of the complete screen but its backdrop stays clear of the rating prompt's
// card, at each window shape, and the two screens' buttons stay apart.
TEST(GameplayUiLayout, TheRatingPromptLeavesTheCompleteScreenUncoveredAtEveryWindowShape) {
  gametest::GameContentEngine game;
  ASSERT_TRUE(game.setUp()) << game.error;
  hd::Engine& engine = game.engine;
  ASSERT_TRUE(engine.scenes().loadNow("Gameplay"));
  hd::ObjectRef complete = engine.find("Canvas/CompleteScreen");
  hd::ObjectRef rate = engine.find("Canvas/RateScreen");
  ASSERT_TRUE(complete && rate);
  complete->setActive(true);
  rate->setActive(true);
  for (auto [width, height] : std::vector<std::pair<float, float>>{{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}}) {
    const std::string where = std::to_string(int(width)) + "x" + std::to_string(int(height));
    const hd::PixelRect screen = hd::uiScreenFor(width, height).reference;
    const hd::PixelRect card = hd::screenRect(*rate->getComponent<hd::Rect>(), screen);
    // The screen's own children (its labels lie inside their buttons), on the full-screen backdrop.
    int checked = 0;
    for (hd::SceneObject* o : complete->children()) {
      hd::Ref<hd::Rect> rect = o->getComponent<hd::Rect>();
      if (!rect || (!o->getComponent<hd::Image>() && !o->getComponent<hd::Text>())) continue;
      ++checked;
      EXPECT_FALSE(overlap(hd::screenRect(*rect, screen), card)) << o->path() << " under the prompt at " << where;
    }
    EXPECT_GE(checked, 5) << where;
    const hd::UiFrame f = hd::layOutUi(engine, width, height);
    for (size_t i = 0; i < f.buttons.size(); ++i)
      for (size_t j = i + 1; j < f.buttons.size(); ++j)
        EXPECT_FALSE(overlap(f.buttons[i].rect, f.buttons[j].rect))
            << where << ": " << f.buttons[i].button->object().path() << " and " << f.buttons[j].button->object().path();
  }
  game::resetGameStatics();
}

}  // namespace
