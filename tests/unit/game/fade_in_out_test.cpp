/*
 * Tests the screen fader's timing and colours by running whole engine frames and reading the
 * image's colour after them. The fixture builds an engine with a UI system and puts the image and
 * the fader on one object; a test then runs frames, starts a fade and compares the colour with the
 * fader's two targets. The frame count is what matters: the first frame only starts the opening
 * fade, so that one is over after 1 + 15 frames, while a fade called between frames moves in the
 * very next one and needs 15.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "../engine_fixture.h"
#include "core/fade_in_out.h"
#include "platform/core/frame_time.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace {

using game::FadeInOut;
using hd::Color;

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kRed{1, 0, 0, 1};

std::string show(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// A full-screen image with its fader. The image starts black (the scene's cover); the fader reveals
// the scene by fading to a clear FadeOut and covers it in red on a fade in.
struct FaderFixture {
  hdtest::TestEngine t;
  hd::Ref<hd::Image> image;
  hd::Ref<FadeInOut> fader;

  // The fields are set after the component is added but before a frame runs, which is soon enough
  // because the opening fade starts in the first frame.
  FaderFixture() {
    t.engine.addSystem(std::make_unique<hd::UiSystem>());
    hd::ObjectRef object = t.engine.createObject("ScreenFader");
    image = object->addComponent<hd::Image>();
    image->color = kBlack;
    fader = object->addComponent<FadeInOut>();
    fader->graphic = image;
    fader->FadeIn = kRed;
    fader->FadeOut = kClear;
  }
  void frames(int n, double seconds = hdtest::kFrame) {
    for (int i = 0; i < n; ++i) t.engine.runFrame(seconds);
  }
};

TEST(FadeInOut, DefaultsAreTransparentBlackColoursAndAQuarterSecond) {
  FadeInOut defaults;
  EXPECT_EQ(defaults.FadeIn, kClear);
  EXPECT_EQ(defaults.FadeOut, kClear);
  EXPECT_EQ(defaults.time, 0.25f);
}

TEST(FadeInOut, FadesOutBeforeTheFirstFrameOverAQuarterSecondOfGameTime) {
  FaderFixture f;
  f.frames(1);  // the fade starts in this frame's start pass
  EXPECT_EQ(f.image->color, kBlack);
  f.frames(14);
  EXPECT_NE(f.image->color, kClear) << show(f.image->color) << ": 14 frames are 0.233 s";
  EXPECT_LT(f.image->color.a, 1.0f);
  f.frames(1);
  EXPECT_EQ(f.image->color, kClear) << "15 frames of 1/60 s reach 0.25 s";
}

// The start pass is used up by the frozen frames, so 15 frames at scale 1 finish the fade here,
// not 16.
TEST(FadeInOut, AFadeStandsStillWhileTheTimeScaleIsZero) {
  FaderFixture f;
  f.t.engine.setTimeScale(0.0);
  f.frames(60);
  EXPECT_EQ(f.image->color, kBlack) << "a second of frames at time scale 0";
  f.t.engine.setTimeScale(1.0);
  f.frames(14);
  EXPECT_NE(f.image->color, kClear);
  f.frames(1);
  EXPECT_EQ(f.image->color, kClear);
}

TEST(FadeInOut, ADurationOfItsOwnIsFollowedInGameTime) {
  FaderFixture f;
  f.fader->time = 1.0f;
  // Starts the fade without moving it; the two frames after it give 0.5 s of 1 s, so alpha goes
  // from 1 to 0.5.
  f.frames(1, 0.25);
  f.frames(2, 0.25);
  EXPECT_EQ(f.image->color, (Color{0, 0, 0, 0.5f})) << show(f.image->color);
  f.frames(2, 0.25);
  EXPECT_EQ(f.image->color, kClear);
}

// Every fade operation with the colour it ends at, started once the opening fade is over.
struct OperationCase {
  const char* name;
  std::function<void(FadeInOut&)> call;
  Color target;
};

class FadeOperations : public testing::TestWithParam<OperationCase> {};

TEST_P(FadeOperations, EndsAtItsTargetAQuarterSecondLater) {
  const OperationCase& c = GetParam();
  FaderFixture f;
  f.frames(16);
  ASSERT_EQ(f.image->color, kClear);
  f.image->color = Color{0, 0, 1, 0.5f};  // a colour neither target has, so every fade shows
  c.call(*f.fader);
  EXPECT_EQ(f.image->color, (Color{0, 0, 1, 0.5f})) << "the call returns before anything changes";
  f.frames(14);
  EXPECT_NE(f.image->color, c.target);
  f.frames(1);
  EXPECT_EQ(f.image->color, c.target) << show(f.image->color);
}

// The last argument turns a case's name into the test's suffix, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    All, FadeOperations,
    testing::Values(OperationCase{"Fade_In_Out_true", [](FadeInOut& f) { f.Fade_In_Out(true); }, kRed},
                    OperationCase{"Fade_In_Out_false", [](FadeInOut& f) { f.Fade_In_Out(false); }, kClear},
                    OperationCase{"Fade_In", [](FadeInOut& f) { f.Fade_In(); }, kRed},
                    OperationCase{"Fade_Out", [](FadeInOut& f) { f.Fade_Out(); }, kClear},
                    OperationCase{"DoFadeIn", [](FadeInOut& f) { f.DoFadeIn(); }, kRed},
                    OperationCase{"DoFadeOut", [](FadeInOut& f) { f.DoFadeOut(); }, kClear}),
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

TEST(FadeInOut, AFadeToTheColourShownChangesNothing) {
  FaderFixture f;
  f.frames(16);
  f.fader->DoFadeOut();
  for (int i = 0; i < 20; ++i) {
    f.frames(1);
    EXPECT_EQ(f.image->color, kClear) << "frame " << i;
  }
}

TEST(FadeInOut, ANewFadeTakesOverFromTheColourShown) {
  FaderFixture f;
  // One frame starts the fade and seven move it, 7/15 of the way, so alpha is about 0.53.
  f.frames(8);  // half way to clear
  const Color halfWay = f.image->color;
  ASSERT_NE(halfWay, kBlack);
  f.fader->DoFadeIn();
  f.frames(1);
  // The comparison is exact, so the expected step uses the frame's length in whole nanoseconds:
  // 0.016666667 / 0.25 is about 0.067 of the way from the colour shown to red. Fifteen such frames
  // make 250000005 ns, just past the quarter second.
  EXPECT_EQ(f.image->color, hd::lerp(halfWay, kRed, static_cast<float>(hd::nsToSeconds(16'666'667) / 0.25)))
      << show(f.image->color);
  f.frames(14);
  EXPECT_EQ(f.image->color, kRed);
}

TEST(FadeInOut, WithoutAnImageTheOpeningFadeIsOneErrorLine) {
  hdtest::TestEngine t;
  hd::Ref<FadeInOut> fader = t.engine.createObject("ScreenFader")->addComponent<FadeInOut>();
  // The start pass's error has to end as a log line inside the frame; if it came out of this call,
  // the test would fail here.
  t.frames(1);
  EXPECT_THROW(fader->DoFadeIn(), hd::MissingReference) << "called from C++, the caller meets the missing image";
  int errors = 0;
  for (const std::string& line : t.lines())
    if (line.find(" E FadeInOut.onStart: ") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1) << testing::PrintToString(t.lines());
}

}  // namespace
