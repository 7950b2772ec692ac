/*
 * Drives UI components by hand and compares the results exactly. Two fixtures own an Engine: one
 * adds the UI system and fades an image's colour, the other nests a button under a panel and a
 * canvas group and binds its click to a tracing component. Their tests mostly change state, run a
 * frame and then read the result, because a running fade moves and a click is delivered inside a
 * frame. The remaining tests need no frame: they set a text, rectangle or slider and read it back
 * at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace hd {
// Failure messages show values rather than bytes. Static: other test files may print these too.
static void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
// GoogleTest finds PrintTo through the namespace of the type, so both overloads must stay in hd.
static void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace hd

namespace {

using hd::Color;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kRed{1, 0, 0, 1};

// Runs `fn` from its every-frame hook, so calls happen at step 6 as game code makes them.
struct FrameHook : hd::Component {
  std::function<void()> fn;
  void onFrame() override {
    if (fn) fn();
  }
};

// The order of the members matters: engine is built first, since the initialisers after it use it,
// and destroyed last. ui refers to a system handed over to the engine, so it is valid as long as
// the engine is.
struct UiFixture {
  hd::Engine engine;
  hd::UiSystem& ui;
  hd::ObjectRef object;
  hd::Ref<hd::Image> image;
  hd::Ref<FrameHook> hook;

  UiFixture()
      : ui(static_cast<hd::UiSystem&>(engine.addSystem(std::make_unique<hd::UiSystem>()))),
        object(engine.createObject("Fader")),
        image(object->addComponent<hd::Image>()),
        hook(object->addComponent<FrameHook>()) {}

  /// Calls crossFadeColor from step 6 of the next frame, and runs that frame.
  void fadeInNextFrame(Color target, float seconds, double frameSeconds) {
    hook->fn = [this, target, seconds] {
      image->crossFadeColor(target, seconds);
      // Makes this a one-off: otherwise the hook would start the fade anew each frame. It stays
      // the last statement, because it destroys the running lambda together with its captures.
      hook->fn = nullptr;
    };
    engine.runFrame(frameSeconds);
  }
};

// Frames of 0.25 s and a 1 s fade give t = 0.25, 0.5, ... exactly, so colours compare exactly.
TEST(CrossFade, FirstChangesInTheFrameAfterTheCallAndFollowsTheLerpExactly) {
  UiFixture f;
  f.engine.runFrame(0.25);
  f.fadeInNextFrame(kClear, 1.0f, 0.25);
  EXPECT_EQ(f.image->color, kWhite) << "step 8 of the call's own frame draws the start colour";
  // White to clear over 1 s in steps of 0.25 s gives 1 - t in each channel, alpha included.
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float v : expected) {
    f.engine.runFrame(0.25);
    EXPECT_EQ(f.image->color, (Color{v, v, v, v})) << "frame " << f.engine.time().frame;
  }
  EXPECT_EQ(f.ui.runningFades(), 0u);
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color, kClear);
}

TEST(CrossFade, CountsElapsedGameNanosecondsAndEndsOnTheExactTarget) {
  // The default fader: 0.25 s at 1/60 s frames. 15 frames are 250,000,005 ns, the first >= 0.25 s.
  UiFixture f;
  const Color start{0.3f, 0.6f, 0.9f, 1.0f};
  const Color target{0.7f, 0.1f, 0.2f, 0.0f};
  f.image->color = start;
  f.fadeInNextFrame(target, 0.25f, 1.0 / 60);
  for (int k = 1; k <= 14; ++k) {
    f.engine.runFrame(1.0 / 60);
    // Time is counted in whole nanoseconds, 16,666,667 a frame, so 14 frames are 233,333,338 ns
    // and t is about 0.933, still short of the end. The divisions are done in double and rounded
    // to float last; the exact comparison below depends on it.
    float t = static_cast<float>(k * 16'666'667 / 1e9 / 0.25);
    Color want = hd::lerp(start, target, t);
    EXPECT_EQ(f.image->color, want) << "frame " << k << " after the call";
  }
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(f.image->color, target);
  EXPECT_EQ(f.ui.runningFades(), 0u);
}

TEST(CrossFade, ReplacementStartsFromTheColourDrawnAtTheCall) {
  UiFixture f;
  f.fadeInNextFrame(kClear, 1.0f, 0.25);
  f.engine.runFrame(0.25);
  const Color drawn{0.75f, 0.75f, 0.75f, 0.75f};
  ASSERT_EQ(f.image->color, drawn);
  // The new call comes at step 6, before the old fade's turn in this frame. Left running, the old
  // one would have moved the colour on to 0.5.
  f.fadeInNextFrame(kRed, 0.5f, 0.25);
  EXPECT_EQ(f.image->color, drawn) << "the replaced fade no longer writes";
  EXPECT_EQ(f.ui.runningFades(), 1u);
  f.engine.runFrame(0.25);
  // Half of the 0.5 s has passed, so each channel is midway between the drawn colour and red:
  // (0.75 + 1) / 2 = 0.875 and 0.75 / 2 = 0.375.
  EXPECT_EQ(f.image->color, (Color{0.875f, 0.375f, 0.375f, 0.875f}));
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color, kRed);
}

TEST(CrossFade, DurationZeroOrLessSetsTheTargetAtOnceAndEndsTheRunningFade) {
  for (float d : {0.0f, -1.0f}) {
    UiFixture f;
    f.fadeInNextFrame(kClear, 1.0f, 0.25);
    // Called between frames, so the colour and the count are checked before another frame could
    // change them.
    f.image->crossFadeColor(kRed, d);
    EXPECT_EQ(f.image->color, kRed) << "d = " << d;
    EXPECT_EQ(f.ui.runningFades(), 0u);
    f.engine.runFrame(0.25);
    EXPECT_EQ(f.image->color, kRed) << "d = " << d;
  }
}

TEST(CrossFade, StandsStillWhileTheObjectIsInactiveInTheHierarchy) {
  UiFixture f;
  hd::ObjectRef panel = f.engine.createObject("Panel");
  f.object->setParent(panel.get());
  f.fadeInNextFrame(kClear, 1.0f, 0.25);
  f.engine.runFrame(0.25);
  ASSERT_EQ(f.image->color.r, 0.75f);
  // The image's own object stays active; switching off its parent is enough to hold the fade at t
  // = 0.25 for two frames.
  panel->setActive(false);
  f.engine.runFrame(0.25);
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color.r, 0.75f);
  panel->setActive(true);
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color.r, 0.5f) << "time spent inactive is not counted";

  // A fade begun on an inactive object waits for the object as well.
  panel->setActive(false);
  f.image->crossFadeColor(kRed, 0.5f);
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color.r, 0.5f);
  panel->setActive(true);
  f.engine.runFrame(0.25);
  // The first active frame is 0.25 s of 0.5 s, so t = 0.5 and the colour is (0.75, 0.25, 0.25,
  // 0.75).
  EXPECT_EQ(f.image->color, hd::lerp(Color{0.5f, 0.5f, 0.5f, 0.5f}, kRed, 0.5f));
}

TEST(CrossFade, FollowsGameTimeSoTimeScaleZeroFreezesIt) {
  UiFixture f;
  f.engine.setTimeScale(0);
  f.fadeInNextFrame(kClear, 1.0f, 0.25);
  for (int i = 0; i < 5; ++i) f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color, kWhite);
  // Half speed turns a 0.25 s frame into 0.125 s of game time: 1 - 0.125 = 0.875. At full speed
  // the next frame takes off 0.25 and leaves 0.625.
  f.engine.setTimeScale(0.5);
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color.r, 0.875f);
  f.engine.setTimeScale(1);
  f.engine.runFrame(0.25);
  EXPECT_EQ(f.image->color.r, 0.625f);
}

TEST(CrossFade, DestroyingTheImageDropsItsFade) {
  UiFixture f;
  f.fadeInNextFrame(kClear, 1.0f, 0.25);
  hd::ObjectRef other = f.engine.createObject("Other");
  auto otherImage = other->addComponent<hd::Image>();
  otherImage->crossFadeColor(kRed, 1.0f);
  EXPECT_EQ(f.ui.runningFades(), 2u);
  // The count falls at once, with no frame in between, and the other image's fade goes on: t =
  // 0.25 gives (1, 0.75, 0.75, 1).
  f.engine.destroyImmediate(f.object);
  EXPECT_EQ(f.ui.runningFades(), 1u);
  f.engine.runFrame(0.25);
  EXPECT_EQ(otherImage->color, hd::lerp(kWhite, kRed, 0.25f));
}

// --- Clicks ----------------------------------------------------------------------------------------

struct Trace : hd::Component {
  // Not owned, and used without a null check, so it must be set before the first frame runs.
  std::vector<std::string>* log = nullptr;
  void onFrame() override { log->push_back("F" + std::to_string(engine().time().frame) + " frame"); }
};

// The group sits on the canvas, two levels above the button, so a test can block the click from an
// ancestor. The engine must stay the first member, as the ones below are created from it. The
// receiver and the binding point at this fixture's own trace and press, so it must not be copied
// or moved.
struct ClickFixture {
  hd::Engine engine;
  std::vector<std::string> trace;
  hd::ObjectRef canvas = engine.createObject("Canvas");
  hd::ObjectRef panel = engine.createObject("Panel", canvas.get());
  hd::ObjectRef go = engine.createObject("Go", panel.get());
  hd::Ref<hd::CanvasGroup> group = canvas->addComponent<hd::CanvasGroup>();
  hd::Ref<hd::Button> button = go->addComponent<hd::Button>();
  hd::Ref<Trace> receiver = engine.createObject("Receiver")->addComponent<Trace>();
  // Built by hand as the scene loader would from {"call": "#receiver.Trace/Press"}.
  hd::OperationInfo press{"Press", hd::ArgKind::None, [](hd::Component& c, const hd::ArgValue&) {
                            auto& t = static_cast<Trace&>(c);
                            t.log->push_back("F" + std::to_string(c.engine().time().frame) + " click");
                          }};

  ClickFixture() {
    receiver->log = &trace;
    hd::Binding b;
    b.component = receiver;
    b.operation = &press;
    b.call = "#receiver.Trace/Press";
    button->onClick.add(b);
  }
};

TEST(ButtonClick, RunsItsBindingsAtStep4OfTheNextFrame) {
  ClickFixture f;
  f.engine.runFrame(1.0 / 60);
  f.button->click();
  EXPECT_EQ(f.trace, (std::vector<std::string>{"F1 frame"})) << "nothing runs inside click()";
  f.engine.runFrame(1.0 / 60);
  // Within frame 2 the click comes first, because bindings run at step 4 and onFrame at step 6.
  EXPECT_EQ(f.trace, (std::vector<std::string>{"F1 frame", "F2 click", "F2 frame"}));
}

TEST(ButtonClick, RefusedClicksDoNothingAndSayWhy) {
  struct Case {
    const char* name;
    std::function<void(ClickFixture&)> arrange;
    const char* reason;
  };
  // For a group the reason names the object carrying it, which may be the button's own; for an
  // inactive parent it names the button's path, not the parent's.
  const Case cases[] = {
      {"inactive parent", [](ClickFixture& f) { f.panel->setActive(false); }, "'Canvas/Panel/Go' is inactive"},
      {"not interactable", [](ClickFixture& f) { f.button->interactable = false; },
       "the Button on 'Canvas/Panel/Go' is not interactable"},
      {"disabled", [](ClickFixture& f) { f.button->setEnabled(false); }, "the Button on 'Canvas/Panel/Go' is disabled"},
      {"group on an ancestor", [](ClickFixture& f) { f.group->interactable = false; },
       "'Canvas/Panel/Go' is under the non-interactable canvas group on 'Canvas'"},
      {"group on the button's own object",
       [](ClickFixture& f) { f.go->addComponent<hd::CanvasGroup>()->interactable = false; },
       "'Canvas/Panel/Go' is under the non-interactable canvas group on 'Canvas/Panel/Go'"},
  };
  for (const Case& c : cases) {
    ClickFixture f;
    // A fresh fixture for each case keeps one block from hiding the next, and makes the delivering
    // frame F1 each time.
    c.arrange(f);
    EXPECT_EQ(hd::clickRefusal(*f.button), c.reason) << c.name;
    f.button->click();
    f.engine.runFrame(1.0 / 60);
    EXPECT_EQ(f.trace, (std::vector<std::string>{"F1 frame"})) << c.name;
  }
}

TEST(ButtonClick, IsCheckedWhenDeliveredNotWhenMade) {
  ClickFixture f;
  f.button->click();
  f.group->interactable = false;
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(f.trace, (std::vector<std::string>{"F1 frame"})) << "blocked between click and delivery";

  // Now the other way round: blocked when made, free when delivered. One F2 click, not two, shows
  // that the earlier click was dropped rather than held back.
  f.button->click();
  f.group->interactable = true;
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(f.trace, (std::vector<std::string>{"F1 frame", "F2 click", "F2 frame"}));
}

TEST(ButtonClick, ADisabledCanvasGroupBlocksNothing) {
  ClickFixture f;
  f.group->interactable = false;
  f.group->setEnabled(false);
  EXPECT_EQ(hd::clickRefusal(*f.button), "");
}

TEST(ButtonClick, OnAButtonDestroyedBeforeDeliveryDoesNothing) {
  ClickFixture f;
  f.button->click();
  // This reference outlives its button, so it is passed below as it is; dereferencing it would
  // reach for a button that is gone.
  hd::Ref<hd::Button> gone = f.button;
  f.engine.destroyImmediate(f.go);
  EXPECT_EQ(hd::clickRefusal(gone), "the button no longer exists");
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(f.trace, (std::vector<std::string>{"F1 frame"}));
}

// --- Text ------------------------------------------------------------------------------------------

TEST(UiText, Utf8RoundTripsThroughUtf16Units) {
  struct Case {
    std::string utf8;
    size_t units;
  };
  // A literal is split where the next character is a hex digit, since \xAC5 would be read as one
  // escape. Units are counted in UTF-16: U+1F600 is stored as D83D DE00, which with the
  // exclamation mark makes 3.
  const Case cases[] = {
      {"", 0},
      {"Level Complete !", 16},
      {"caf\xC3\xA9", 4},              // é: two bytes, one unit
      {"\xE2\x82\xAC" "5", 2},         // €: three bytes, one unit
      {"\xF0\x9F\x98\x80!", 3},        // 😀: four bytes, a surrogate pair
      {"\xF4\x8F\xBF\xBF", 2},         // U+10FFFF, the last code point
  };
  hd::Engine e;
  auto text = e.createObject("Label")->addComponent<hd::Text>();
  for (const Case& c : cases) {
    text->setText(c.utf8);
    EXPECT_EQ(text->utf16().size(), c.units) << c.utf8;
    EXPECT_EQ(text->text(), c.utf8);
  }
}

TEST(UiText, AnUnpairedSurrogatePrintsAsReplacementCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::u16string units;
    std::string printed;
  };
  const Case cases[] = {
      {{u'a', char16_t(0xD83D), u'b'}, "a" + fffd + "b"},  // high alone
      {{u'a', char16_t(0xDE00)}, "a" + fffd},              // low alone
      {{char16_t(0xD83D)}, fffd},                          // high at the very end
      {{char16_t(0xDE00), char16_t(0xD83D)}, fffd + fffd}, // pair in the wrong order
  };
  hd::Engine e;
  auto text = e.createObject("Label")->addComponent<hd::Text>();
  for (const Case& c : cases) {
    text->setUtf16(c.units);
    EXPECT_EQ(text->text(), c.printed);
    EXPECT_EQ(text->utf16(), c.units) << "the stored units are kept as they are";
  }

  // Typing text one unit at a time stops halfway through a pair.
  text->setText("\xF0\x9F\x98\x80");
  // Keeps D83D, the first half of the pair, which has no meaning alone and so prints as one
  // replacement.
  text->setUtf16(text->utf16().substr(0, 1));
  EXPECT_EQ(text->text(), fffd);
}

TEST(UiText, MalformedUtf8BecomesOneReplacementPerMaximalPart) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // A maximal part is the longest start of a sequence that could still have become valid. E2 82 is
  // such a start and gives one replacement. C0 starts nothing, and ED cannot be followed by A0 nor
  // F4 by 90, so in those cases each byte gets its own.
  const Case cases[] = {
      {"stray continuation byte", "a\x80" "b", "a" + r + "b"},
      {"overlong NUL", "\xC0\x80", r + r},
      {"encoded surrogate", "\xED\xA0\x80", r + r + r},
      {"sequence cut short", "a\xE2\x82" "b", "a" + r + "b"},
      {"cut at the end", "\xF0\x9F\x98", r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
  };
  hd::Engine e;
  auto text = e.createObject("Label")->addComponent<hd::Text>();
  for (const Case& c : cases) {
    text->setText(c.in);
    EXPECT_EQ(text->text(), c.out) << c.name;
  }
}

// --- Rect, slider ----------------------------------------------------------------------------------

TEST(UiRect, PlacesItselfInAParentRectangleOfAnySize) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    hd::PixelRect parent, expected;
  };
  // The size is the anchor span times the parent's size, plus sizeDelta. The pivot picks a point
  // in the anchor span and one in the rectangle; the two are laid together, then moved by the
  // position. In the last case the width is 400 - 40 = 360 and x is 0.25 * 400 + 8 - 0.25 * 360 =
  // 18.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0, 800, 600}, {350, 250, 100, 100}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 20, 200, 100}, {10, 20, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 20, 200, 100},
       {20, 25, 180, 90}},
      {"bottom left", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {50, 30}, {0, 0, 800, 600}, {5, 7, 50, 30}},
      {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {0, 0, 800, 600}, {750, 570, 40, 20}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {0, 0, 400, 300}, {0, 250, 400, 50}},
      {"off-centre pivot in a stretch", {0, 0}, {1, 0}, {0.25f, 0}, {8, 4}, {-40, 20}, {0, 0, 400, 300},
       {18, 4, 360, 20}},
  };
  hd::Engine e;
  // One Rect serves all the cases, so each pass has to set all five fields or it would keep a
  // value from the case before.
  auto rect = e.createObject("R")->addComponent<hd::Rect>();
  for (const Case& c : cases) {
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.position;
    rect->sizeDelta = c.sizeDelta;
    EXPECT_EQ(rect->rectIn(c.parent), c.expected) << c.name;
  }
}

TEST(UiRect, ScreenRectNestsInTheNearestAncestorWithARect) {
  hd::Engine e;
  hd::ObjectRef canvas = e.createObject("Canvas");
  auto panel = canvas->addComponent<hd::Rect>();
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 1};
  panel->sizeDelta = {-100, -100};  // 50 px margin all round
  hd::ObjectRef group = e.createObject("Group", canvas.get());  // no Rect of its own
  auto button = e.createObject("Button", group.get())->addComponent<hd::Rect>();
  button->anchorMin = button->anchorMax = button->pivot = {0, 0};
  button->anchoredPosition = {10, 10};
  button->sizeDelta = {60, 20};
  // The group has no Rect and is passed over. The canvas covers 700 by 500 from (50, 50), and the
  // button's corner lies 10 further in, at (60, 60).
  EXPECT_EQ(hd::screenRect(*button, {0, 0, 800, 600}), (hd::PixelRect{60, 60, 60, 20}));
  EXPECT_EQ(hd::screenRect(*panel, {0, 0, 800, 600}), (hd::PixelRect{50, 50, 700, 500}));
}

TEST(UiSlider, ValueStaysWithinItsBounds) {
  hd::Engine e;
  auto s = e.createObject("LoadingBar")->addComponent<hd::Slider>();
  s->setValue(1.5f);
  EXPECT_EQ(s->value(), 1.0f);
  s->setValue(-2.0f);
  EXPECT_EQ(s->value(), 0.0f);
  // Raised before the value is set: with the upper bound still at 1, the 7 would be cut down to 1.
  s->setMaxValue(10.0f);
  s->setValue(7.0f);
  s->setMaxValue(5.0f);
  EXPECT_EQ(s->value(), 5.0f) << "narrowing the range clamps the value";
  s->setMinValue(8.0f);
  EXPECT_EQ(s->value(), 8.0f) << "crossed bounds: the lower one wins";
}

}  // namespace
