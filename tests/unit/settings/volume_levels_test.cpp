// The volume chain: what the game lets through (its switches mute voices) scaled by the player's
// master and music or effects sliders.
#include <gtest/gtest.h>

#include "render/sound/volume_levels.h"

namespace {

// The result is the voice times the master share times the music or effects share, and 0 when
// muted. Effects at master 50 and effects 40 give 1.0 × 0.5 × 0.4 = 0.2. Each input is clamped
// before multiplying: a voice of 2.0 counts as 1.0, so an effects slider at 50 gives 0.5.
TEST(VolumeLevels, TheSlidersScaleWhatTheGameLetsThroughAndAMutedVoiceStaysSilent) {
  const struct {
    const char* name;
    float voice;
    bool muted, music;
    // In the order master, music, effects.
    hd::VolumeLevels levels;
    float heard;
  } cases[] = {
      {"all full", 1.0f, false, true, {100, 100, 100}, 1.0f},
      {"master halves music", 1.0f, false, true, {50, 100, 100}, 0.5f},
      {"music slider on music", 0.8f, false, true, {100, 25, 100}, 0.2f},
      {"music slider leaves effects", 0.8f, false, false, {100, 25, 100}, 0.8f},
      {"effects slider on effects", 1.0f, false, false, {50, 100, 40}, 0.2f},
      {"slider at 0", 1.0f, false, false, {100, 100, 0}, 0.0f},
      {"switch off, sliders full", 1.0f, true, true, {100, 100, 100}, 0.0f},
      {"switch off, effects full", 1.0f, true, false, {100, 100, 100}, 0.0f},
      {"voice at 0", 0.0f, false, true, {100, 100, 100}, 0.0f},
      {"out-of-range sliders clamp", 1.0f, false, true, {150, -20, 100}, 0.0f},
      {"out-of-range voice clamps", 2.0f, false, false, {100, 100, 50}, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(hd::heardVolume(c.voice, c.muted, c.music, c.levels), c.heard);
  }
}

// The word has to end the clip's name: "music_box" only begins with it and so follows the effects
// slider.
TEST(VolumeLevels, MusicIsTheClipsNamedSo) {
  EXPECT_TRUE(hd::isMusicClip("menu_music"));
  EXPECT_TRUE(hd::isMusicClip("level_complete_music"));
  EXPECT_FALSE(hd::isMusicClip("button_click"));
  EXPECT_FALSE(hd::isMusicClip("music_box"));
  EXPECT_FALSE(hd::isMusicClip(""));
}

}  // namespace
