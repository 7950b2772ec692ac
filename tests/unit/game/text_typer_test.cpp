#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "conversation_fixture.h"
#include "../engine_fixture.h"
#include "interactions/text_typer.h"
#include "platform/ui/ui_text.h"

using hdtest::TestEngine;
using talktest::TalkScene;

namespace {

// A typer and its label on one object, set up before the object is activated.
struct TyperRig {
  TestEngine t;
  hd::ObjectRef label = t.engine.createObject("Label");
  hd::Ref<hd::Text> text;
  hd::Ref<game::TextTyper> typer;

  explicit TyperRig(float typingDelay = 0.0f, std::optional<std::string> message = std::nullopt, bool onStart = false) {
    label->setActive(false);
    text = label->addComponent<hd::Text>();
    typer = label->addComponent<game::TextTyper>();
    typer->TextObj = text;
    typer->typingDelay = typingDelay;
    typer->message = std::move(message);
    typer->OnStart = onStart;
    label->setActive(true);
  }
  const std::u16string& units() const { return text->utf16(); }
};

TEST(TextTyper, TypesOneUtf16UnitPerFrameAtDelayZero) {
  struct Case {
    const char* text;
    std::vector<std::u16string> shown;  // at the call, then after each frame
  };
  for (const Case& c : {Case{"ab", {u"a", u"ab"}},
                        Case{"é€", {u"é", u"é€"}},  // two and three UTF-8 bytes: one unit each
                        // Outside the basic plane: a surrogate pair, two steps; the half is kept as it is.
                        Case{"😀!", {std::u16string(1, char16_t(0xD83D)), u"😀", u"😀!"}},
                        Case{"", {u""}}}) {
    TyperRig r;
    r.typer->ResetText(std::string(c.text));
    for (size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(r.units(), c.shown[i]) << c.text << " after " << i << " frames";
      r.t.frames(1);
    }
    r.t.frames(5);
    EXPECT_EQ(r.units(), c.shown.back()) << c.text;
  }
}

TEST(TextTyper, WaitsItsDelayInGameTime) {
  struct Case {
    float delay;
    double timeScale;
    int framesToSecondUnit;  // 1/60 s frames
  };
  // 0.05 s is 3 frames at scale 1 (3 x 16,666,667 ns), 2 at scale 2; a 0 s wait passes every frame,
  // even at time scale 0.
  for (Case c : {Case{0.05f, 1.0, 3}, Case{0.05f, 2.0, 2}, Case{0.0f, 0.0, 1}}) {
    TyperRig r(c.delay);
    r.t.engine.setTimeScale(c.timeScale);
    r.typer->ResetText(std::string("ab"));
    r.t.frames(c.framesToSecondUnit - 1);
    EXPECT_EQ(r.text->text(), "a") << c.delay << " s at scale " << c.timeScale;
    r.t.frames(1);
    EXPECT_EQ(r.text->text(), "ab") << c.delay << " s at scale " << c.timeScale;
  }
  TyperRig r(0.05f);
  r.t.engine.setTimeScale(0.0);
  r.typer->ResetText(std::string("ab"));
  r.t.frames(100);
  EXPECT_EQ(r.text->text(), "a");
}

TEST(TextTyper, ResetTextStartsOverAndAnAbsentTextOnlyClears) {
  TyperRig r;
  r.typer->ResetText(std::string("abc"));
  r.t.frames(5);
  r.typer->ResetText(std::string("xy"));
  EXPECT_EQ(r.text->text(), "x");
  EXPECT_EQ(r.typer->message, "xy");
  r.t.frames(5);
  EXPECT_EQ(r.text->text(), "xy");

  r.typer->ResetText(std::nullopt);
  EXPECT_EQ(r.text->text(), "");
  EXPECT_EQ(r.typer->message, std::nullopt);
  r.t.frames(5);
  EXPECT_EQ(r.text->text(), "");
}

TEST(TextTyper, ActivationTypesTheMessageOnceAndDeactivationStopsTheTyping) {
  TyperRig r(0.0f, "abcd", true);
  EXPECT_EQ(r.text->text(), "a");
  EXPECT_EQ(r.typer->message, std::nullopt);  // consumed
  r.t.frames(1);
  r.label->setActive(false);
  r.t.frames(5);
  EXPECT_EQ(r.text->text(), "ab");
  r.label->setActive(true);
  EXPECT_EQ(r.text->text(), "");
  r.t.frames(5);
  EXPECT_EQ(r.text->text(), "");

  // A message set since (by ResetText) is typed by the next activation.
  r.typer->ResetText(std::string("xy"));
  r.label->setActive(false);
  r.label->setActive(true);
  r.t.frames(2);
  EXPECT_EQ(r.text->text(), "xy");
}

TEST(TextTyper, TypeSpecialMessageTypesWithoutHandingOver) {
  TalkScene s;
  s.load();
  s.runTo(1);  // "a" of the line "ab"
  game::TextTyper& typer = s.typer();
  typer.stopAllSequences();
  typer.startSequence(typer.TypeSpecialMessage(), "TypeSpecialMessage");
  s.runTo(200);
  EXPECT_EQ(s.subtitle(), "aab");
  EXPECT_EQ(s.talk().dialogueCount, 0);
  EXPECT_TRUE(s.active("Talk/Cam1"));
}

}  // namespace
