// A 2x display: the window is 1280 x 720 units, drawn at 2560 x 1440 pixels. The shipped menu is laid
// out at exactly twice every rectangle and text height (the same size to the eye), a click at any
// button's middle in window units reaches that button, and the font is rasterised at the scale, so no
// text of the content's sizes is drawn more than a quarter larger than its bake.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game_content_engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "render/ui/font_bakes.h"
#include "render/ui/ui_layout.h"
#include "render/window.h"

namespace {

TEST(HighDpi, TheFontIsBakedAtTheScreensScale) {
  struct Case {
    float scale;
    hd::FontBakes bakes;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : std::vector<Case>{{1.0f, {48, 120, 3}},      // 720 pixels high
                                         {0.25f, {24, 60, 3}},      // a small window
                                         {1.5f, {72, 180, 2}},      // 1080
                                         {1.2f, {72, 180, 2}},      // between: the next half step up
                                         {2.0f, {96, 240, 1}},      // 1440, or 720 units on a 2x display
                                         {3.0f, {96, 240, 1}},      // 2160: no larger than 1440's
                                         {nan, {48, 120, 3}}}) {
    EXPECT_EQ(hd::fontBakesFor(c.scale), c.bakes) << c.scale;
  }

  // The content's text heights (units) at 1x and 2x: the bake each is drawn from is never more than a
  // quarter smaller than the text, so none is blown up soft. A title with a character only the body
  // bake has is drawn from that one.
  for (float scale : {1.0f, 2.0f}) {
    const hd::FontBakes bakes = hd::fontBakesFor(scale);
    for (float units : {22.0f, 30.0f, 44.0f, 48.0f, 64.0f, 110.0f, 120.0f}) {
      const float size = units * scale;
      const float bake = hd::drawnFromTitleBake("Homeday", size, bakes) ? bakes.title : bakes.body;
      EXPECT_GE(bake * 1.25f, size) << units << " units at " << scale << "x";
    }
  }
  const hd::FontBakes twice = hd::fontBakesFor(2.0f);
  EXPECT_TRUE(hd::drawnFromTitleBake("Level complete!", 240, twice));
  EXPECT_FALSE(hd::drawnFromTitleBake("Level complete!", 100, twice)) << "small enough for the body bake";
  EXPECT_FALSE(hd::drawnFromTitleBake("Caf\xc3\xa9", 240, twice)) << "the title bake has no e acute";
}

TEST(HighDpi, TheMenuAtTwiceTheWindowsSizeIsTheSameLayoutAndTakesTheSameClicks) {
  gametest::GameContentEngine game;
  ASSERT_TRUE(game.setUp()) << game.error;
  ASSERT_TRUE(game.engine.scenes().loadNow("Mainmenu"));
  for (const char* screen : {"Canvas/MainmenuScreen", "Canvas/LevelsScreen", "Canvas/SettingsScreen"}) {
    if (hd::ObjectRef s = game.engine.find(screen)) s->setActive(true);
    const hd::UiFrame one = hd::layOutUi(game.engine, 1280, 720);
    const hd::UiFrame two = hd::layOutUi(game.engine, 2560, 1440);
    EXPECT_FLOAT_EQ(two.screen.scale, 2 * one.screen.scale) << screen;
    ASSERT_EQ(one.draws.size(), two.draws.size()) << screen;
    for (size_t i = 0; i < one.draws.size(); ++i) {
      const hd::PixelRect& a = one.draws[i].rect;
      const hd::PixelRect& b = two.draws[i].rect;
      const std::string what = std::string(screen) + " draw " + std::to_string(i) + " " + one.draws[i].text;
      EXPECT_NEAR(b.x, 2 * a.x, 1e-3f) << what;
      EXPECT_NEAR(b.y, 2 * a.y, 1e-3f) << what;
      EXPECT_NEAR(b.width, 2 * a.width, 1e-3f) << what;
      EXPECT_NEAR(b.height, 2 * a.height, 1e-3f) << what;
      EXPECT_NEAR(two.draws[i].fontSize, 2 * one.draws[i].fontSize, 1e-3f) << what;
    }
    ASSERT_FALSE(one.buttons.empty()) << screen;
    for (const hd::UiButtonTarget& t : one.buttons) {
      // The button's middle in window units (y down from the top), as SDL reports a click there.
      const glm::vec2 units{t.rect.x + t.rect.width / 2, 720 - (t.rect.y + t.rect.height / 2)};
      const glm::vec2 at = hd::windowToDrawablePixels(units, {1280, 720}, {2560, 1440});
      const hd::Ref<hd::Button> reached = hd::buttonAt(two, at.x, at.y);
      EXPECT_EQ(reached.get(), hd::buttonAt(one, t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2).get())
          << screen << ": " << t.button->object().path();
    }
  }
  game::resetGameStatics();
}

}  // namespace
