// The rating prompt of the game's gameplay scene: the stars lit by the last tap, and what submitting
// or cancelling leaves in the store and opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../game_content_engine.h"
#include "frontend/rate_us_script.h"
#include "platform/core/scene_object.h"
#include "platform/services/application.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"

namespace {

// Plays the rating panel of the gameplay scene through its buttons. Each row taps some stars,
// checks which are lit, then submits or cancels and reads the Rated key and the links opened. Up
// to three stars store a 1, while four or five open the store page and store nothing.
constexpr double kFrame = 1.0 / 60;

TEST(RateUSScript, TheLastTapLightsItsStarsAndSubmitRatesOrOpensTheStorePage) {
  const std::string store = "https://store.homeday.example/apps/details?id=com.homeday.game";
  const struct {
    const char* what;
    std::vector<int> taps;  // star indices, left to right from 0
    bool submit;            // else cancel
    std::optional<int> rated;
    std::vector<std::string> opened;
  } cases[] = {
      {"five stars, then two, submitted: rated low", {4, 1}, true, 1, {}},
      {"four stars submitted: the store page, not rated", {3}, true, std::nullopt, {store}},
      {"two stars, then five, submitted: the store page", {1, 4}, true, std::nullopt, {store}},
      {"three stars submitted: rated low", {2}, true, 1, {}},
      {"submitted at once: rated low", {}, true, 1, {}},
      {"cancelled after five stars: nothing stored or opened", {4}, false, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each row, so the store and the list of opened links start out empty.
    gametest::GameContentEngine g;
    ASSERT_TRUE(g.setUp()) << g.error;
    ASSERT_TRUE(g.engine.scenes().loadNow("Gameplay"));
    g.engine.runFrame(kFrame);
    hd::SceneObject& panel = *g.engine.find("Canvas/RateScreen");
    panel.setActive(true);
    auto click = [&](const std::string& path) {
      g.engine.find("Canvas/RateScreen/" + path)->getComponent<hd::Button>()->click();
      g.engine.runFrame(kFrame);
    };
    // Taps count from 0 but the objects are named from Star1, so tap 3 presses Star4.
    for (int tap : c.taps) click("Stars/Star" + std::to_string(tap + 1));
    const int last = c.taps.empty() ? -1 : c.taps.back();
    for (int j = 0; j < 5; ++j) {
      auto image = g.engine.find("Canvas/RateScreen/Stars/Star" + std::to_string(j + 1))->getComponent<hd::Image>();
      // Only the last tap counts: after taps 4 and 1, stars 0 and 1 are lit and 2 to 4 are off.
      // With no tap the override stays empty.
      EXPECT_EQ(image->overrideSprite, c.taps.empty() ? "" : j <= last ? "ui/star_on" : "ui/star_off") << j;
      EXPECT_EQ(image->sprite, "ui/star_off") << "the image's own sprite stays";
    }
    click(c.submit ? "Submit" : "Later");
    EXPECT_FALSE(panel.activeSelf());
    // Reading with a default of -1 tells a key that was never written from a stored 0.
    if (c.rated)
      EXPECT_EQ(g.engine.prefs().getInt("Rated", -1), *c.rated);
    else
      EXPECT_EQ(g.engine.prefs().getInt("Rated", -1), -1);
    EXPECT_EQ(static_cast<hd::RecordingUrlOpener&>(g.engine.app().opener()).opened(), c.opened);
  }
}

}  // namespace
