// The settings screen's rows over the desktop settings: what a press does to each kind of row (a
// table), slider values, and remapping a key through the screen (waiting, granted, refused).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/settings/settings_rows.h"

namespace {

// Each case starts from default settings, and an empty press list shows the default's text.
// Volumes move by 10 and stop at the ends: eleven presses down from 100 give 0, not -10. Switches
// flip whichever way they are pressed, and the lists of choices wrap round.
TEST(SettingsRows, EachPressMovesItsRowAndTheTextShowsIt) {
  const struct {
    const char* row;
    std::vector<int> presses;  // directions
    const char* shown;
  } cases[] = {
      {"masterVolume", {-1}, "90"},
      {"masterVolume", {+1}, "100"},  // stops at 100
      {"effectsVolume", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, "0"},
      {"musicVolume", {-1, +1, -1}, "90"},
      {"fullscreen", {+1}, "On"},
      {"fullscreen", {-1, +1}, "Off"},
      {"vsync", {-1}, "Off"},
      {"pauseOnFocusLoss", {+1}, "Off"},
      {"frameCap", {}, "None"},
      {"frameCap", {+1}, "30 fps"},
      {"frameCap", {-1}, "120 fps"},
      {"frameCap", {+1, +1, +1, +1}, "None"},
      {"renderScale", {}, "Auto"},
      {"renderScale", {+1}, "100 %"},
      {"renderScale", {+1, +1, +1}, "50 %"},
      {"renderScale", {-1}, "50 %"},  // round
      {"renderScale", {+1, +1, +1, +1}, "Auto"},
      {"windowSize", {}, "1280 × 720"},
      {"windowSize", {+1}, "1600 × 900"},
      {"windowSize", {-1, -1}, "2560 × 1440"},  // round
      {"key.back", {}, "Escape"},
      {"key.back", {+1}, "Press a key"},
      {"key.back", {+1, +1}, "Escape"},  // a second press stops waiting
      {"no such row", {+1}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    hd::DesktopSettings settings;
    hd::SettingsRows rows(settings);
    for (int dir : c.presses) rows.step(c.row, dir);
    EXPECT_EQ(rows.text(c.row), c.shown);
  }
}

// 1000 × 600 is not an offered size, so a step goes to the nearest offered one in its direction:
// up to 1280 × 720, down to 960 × 540.
TEST(SettingsRows, AWindowSizeBetweenTheOfferedOnesStepsToTheNeighbours) {
  hd::DesktopSettings settings;
  settings.windowWidth = 1000;
  settings.windowHeight = 600;
  hd::SettingsRows rows(settings);
  rows.step("windowSize", +1);
  EXPECT_EQ(rows.text("windowSize"), "1280 × 720");
  // The rows work on the caller's settings and not on a copy, so a size set here directly is where
  // the next step starts.
  settings.windowWidth = 1000;
  settings.windowHeight = 600;
  rows.step("windowSize", -1);
  EXPECT_EQ(rows.text("windowSize"), "960 × 540");
}

TEST(SettingsRows, SlidersReadAndSetTheVolumesInWholePercent) {
  hd::DesktopSettings settings;
  hd::SettingsRows rows(settings);
  // 0.254 is 25.4 percent and is stored as 25, so the slider reads back 0.25 and not the value it
  // was given.
  rows.setSlider("musicVolume", 0.254f);
  EXPECT_EQ(settings.musicVolume, 25);
  EXPECT_FLOAT_EQ(rows.slider("musicVolume"), 0.25f);
  rows.setSlider("effectsVolume", 1.7f);
  EXPECT_EQ(settings.effectsVolume, 100);
  rows.setSlider("vsync", 0.0f);  // not a slider: nothing
  EXPECT_TRUE(settings.vsync);
  // A row that is no slider reads 0, even though vsync is on.
  EXPECT_FLOAT_EQ(rows.slider("vsync"), 0.0f);
}

// step on a key row starts the wait, and offerKey ends it with a new binding or a refusal; notice
// tells the player which.
TEST(SettingsRows, ARemapWaitsForTheNextKeyAndIsGrantedOrRefused) {
  hd::DesktopSettings settings;
  hd::SettingsRows rows(settings);
  rows.offerKey(SDL_SCANCODE_Q);  // nothing waits: ignored
  EXPECT_EQ(settings.keys, hd::KeyBindings{});

  rows.step("key.action", +1);
  EXPECT_EQ(rows.waitingForKey(), hd::KeyAction::Action);
  EXPECT_EQ(rows.notice(), "Press the new key for Action button");
  rows.offerKey(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(rows.waitingForKey());
  EXPECT_EQ(settings.keys.key(hd::KeyAction::Action), SDL_SCANCODE_SPACE);
  EXPECT_EQ(rows.text("key.action"), "Space");
  EXPECT_EQ(rows.notice(), "Action button is now Space");

  rows.step("key.back", +1);
  // Space went to the action button just above, so back is refused it and keeps Escape.
  rows.offerKey(SDL_SCANCODE_SPACE);
  EXPECT_EQ(settings.keys.key(hd::KeyAction::Back), SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(rows.notice(), "Not changed: Space is already Action button");

  // Pressing another row ends a wait, and the notice goes.
  rows.step("key.moveUp", +1);
  rows.step("vsync", +1);
  EXPECT_FALSE(rows.waitingForKey());
  EXPECT_EQ(rows.notice(), "");
  // With the wait over, the row shows its unchanged key again instead of the prompt.
  EXPECT_EQ(rows.text("key.moveUp"), "W");
}

}  // namespace
