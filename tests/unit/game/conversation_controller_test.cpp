#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conversation_fixture.h"
#include "platform/scene/scene_validator.h"

using talktest::TalkScene;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

hd::TriggerRecord at(int64_t frame, const char* name) { return {frame, name}; }

// With "ab", "cd", "ef" typed at delay 0 from frame 1 and the default 0.5 s pause (30 frames): each
// line's two units take frames 1-2, its end is seen at frame 3, and the next line comes 30 frames later.
TEST(Conversation, ShotsAlternateLineByLineWithTheSpeakersTalkingAndIdlingByTurns) {
  TalkScene s;
  s.load();
  s.runTo(1);
  EXPECT_FALSE(s.active("Family"));  // the players are hidden for the conversation
  EXPECT_TRUE(s.active("Talk/Cam1"));
  EXPECT_FALSE(s.active("Talk/Cam2"));
  EXPECT_EQ(s.subtitle(), "a");

  struct Cut {
    int64_t frame;
    const char* shown;  // the subtitle at that frame
    bool cam1;
  };
  for (Cut c : {Cut{32, "ab", true}, Cut{33, "c", false}, Cut{64, "cd", false}, Cut{65, "e", true},
                Cut{96, "ef", true}, Cut{97, "ef", false}}) {
    s.runTo(c.frame);
    EXPECT_EQ(s.subtitle(), c.shown) << "frame " << c.frame;
    EXPECT_EQ(s.active("Talk/Cam1"), c.cam1) << "frame " << c.frame;
    EXPECT_EQ(s.active("Talk/Cam2"), !c.cam1) << "frame " << c.frame;
  }
  // No trigger for the first line; then the speaker of each shot talks and the other idles, the last
  // cut after the last line included.
  EXPECT_THAT(s.firstSpeaker(), ElementsAre(at(33, "Idle"), at(65, "Talk"), at(97, "Idle")));
  EXPECT_THAT(s.secondSpeaker(), ElementsAre(at(33, "Talk"), at(65, "Idle"), at(97, "Talk")));

  // The task completes through GameManager.NextTask, a frame after the last line.
  EXPECT_EQ(s.taskCount(), 0);
  s.runTo(98);
  EXPECT_EQ(s.taskCount(), 1);
  EXPECT_FALSE(s.active("Talk"));
  EXPECT_TRUE(s.active("After"));
  EXPECT_THAT(s.texts(hd::LogLevel::Error), IsEmpty()) << s.lines();
}

TEST(Conversation, EachCutFiresTalkBeforeIdle) {
  TalkScene s;
  s.conversationJson()["Player2_anim"] = "#first.Animator";  // one animator plays both speakers
  s.load();
  s.runTo(65);
  EXPECT_THAT(s.firstSpeaker(), ElementsAre(at(33, "Talk"), at(33, "Idle"), at(65, "Talk"), at(65, "Idle")));
}

TEST(Conversation, OneLineEndsUnderTheSecondShotWithItsTriggersAndCompletesTheTask) {
  TalkScene s;
  s.conversationJson()["Dialogues"] = {"ab"};
  s.load();
  s.runTo(33);
  EXPECT_FALSE(s.active("Talk/Cam1"));
  EXPECT_TRUE(s.active("Talk/Cam2"));
  EXPECT_THAT(s.secondSpeaker(), ElementsAre(at(33, "Talk")));
  EXPECT_THAT(s.firstSpeaker(), ElementsAre(at(33, "Idle")));
  EXPECT_EQ(s.subtitle(), "ab");
  s.runTo(34);
  EXPECT_EQ(s.taskCount(), 1);
}

TEST(Conversation, AnEmptyLineHandsOverAfterTheConversationDelayAlone) {
  TalkScene s;
  s.conversationJson()["Dialogues"] = {"", "x"};
  s.conversationJson()["ConversationDelay"] = 0.25;  // 15 frames
  s.load();
  s.runTo(15);
  EXPECT_EQ(s.subtitle(), "");
  EXPECT_TRUE(s.active("Talk/Cam1"));
  s.runTo(16);
  EXPECT_EQ(s.subtitle(), "x");
  EXPECT_TRUE(s.active("Talk/Cam2"));
}

TEST(Conversation, StartsAtItsAuthoredLine) {
  TalkScene s;
  s.conversationJson()["dialogueCount"] = 1;
  s.load();
  s.runTo(1);
  EXPECT_EQ(s.subtitle(), "c");
  s.runTo(33);
  EXPECT_EQ(s.subtitle(), "e");
  EXPECT_EQ(s.talk().dialogueCount, 2);
  s.runTo(66);
  EXPECT_EQ(s.taskCount(), 1);
}

TEST(Conversation, ATyperNotLinkedBackShowsTheFirstLineAndStaysThere) {
  TalkScene s;
  s.typerJson()["conversation"] = nullptr;
  s.load();
  s.runTo(600);
  EXPECT_EQ(s.subtitle(), "ab");
  EXPECT_EQ(s.talk().dialogueCount, 0);
  EXPECT_TRUE(s.active("Talk/Cam1"));
  EXPECT_THAT(s.firstSpeaker(), IsEmpty());
  EXPECT_THAT(s.secondSpeaker(), IsEmpty());
  EXPECT_EQ(s.taskCount(), 0);
}

TEST(Conversation, ADestroyedConversationIsNotCalled) {
  struct Case {
    const char* when;
    int64_t destroyAt;  // the conversation's object is destroyed at the end of this frame
  };
  for (Case c : {Case{"while its line is typed", 1}, Case{"during the pause after its line", 10}}) {
    TalkScene s;
    s.load();
    s.runTo(c.destroyAt);
    s.engine.destroy(s.engine.find("Talk/Director"));
    s.runTo(120);
    EXPECT_EQ(s.subtitle(), "ab") << c.when;
    EXPECT_TRUE(s.active("Talk/Cam1")) << c.when;
    EXPECT_THAT(s.secondSpeaker(), IsEmpty()) << c.when;
    EXPECT_EQ(s.taskCount(), 0) << c.when;
    EXPECT_THAT(s.texts(hd::LogLevel::Error), IsEmpty()) << c.when << "\n" << s.lines();
  }
}

TEST(Conversation, RetypedDuringALineHandsOverOncePerTyping) {
  TalkScene s;
  s.conversationJson()["Dialogues"] = {"abcd", "L1", "L2", "L3"};
  s.load();
  s.runTo(1);
  s.typer().ResetText(std::string("xy"));  // the typing of "abcd" goes on over "xy" and ends too
  s.runTo(40);
  EXPECT_EQ(s.talk().dialogueCount, 2);
  // Both hand-offs came in one frame: two cuts, so each speaker talked once and idled once.
  ASSERT_EQ(s.firstSpeaker().size(), 2u);
  EXPECT_EQ(s.firstSpeaker()[0].frame, s.firstSpeaker()[1].frame);
  EXPECT_TRUE(s.active("Talk/Cam1"));
}

TEST(Conversation, WithoutALineAtItsCountItWarnsAndCompletesItsTaskAtOnce) {
  struct Case {
    std::vector<std::string> dialogues;
    int count;
    const char* warning;
  };
  const char* prefix = "ConversationController on 'Talk/Director': Dialogues has no line at dialogueCount ";
  for (const Case& c : {Case{{}, 0, "0 (it holds 0); the conversation ends at once"},
                        Case{{"a", "b"}, 2, "2 (it holds 2); the conversation ends at once"},
                        Case{{"a"}, -1, "-1 (it holds 1); the conversation ends at once"}}) {
    TalkScene s;
    s.conversationJson()["Dialogues"] = c.dialogues;
    s.conversationJson()["dialogueCount"] = c.count;
    s.load();
    s.runTo(1);
    EXPECT_THAT(s.texts(hd::LogLevel::Warning), Contains(StartsWith("ConversationController")).Times(1));
    EXPECT_THAT(s.texts(hd::LogLevel::Warning), Contains(std::string(prefix) + c.warning));
    EXPECT_FALSE(s.active("Family"));
    EXPECT_TRUE(s.active("Talk/Cam1"));
    EXPECT_EQ(s.subtitle(), "");
    s.runTo(2);
    EXPECT_EQ(s.taskCount(), 1) << c.warning;
    EXPECT_THAT(s.firstSpeaker(), IsEmpty());
    EXPECT_THAT(s.secondSpeaker(), IsEmpty());
    EXPECT_THAT(s.texts(hd::LogLevel::Error), IsEmpty()) << s.lines();
  }
}

TEST(Conversation, TheValidatorListsTypersWithoutTextAndConversationsWithoutALineOrTyper) {
  TalkScene s;
  s.typerJson().erase("TextObj");
  s.conversationJson()["dialogueCount"] = 3;
  s.conversationJson()["Typer"] = nullptr;
  s.load();
  // The conversation's own objects: the fixture's level, switched on from the start to run the task
  // without a Go control, is another rule's matter.
  std::vector<std::string> problems;
  for (const hd::ValidationProblem& p : hd::validateContent(s.content.path()).problems)
    if (p.objectPath.rfind("Talk/", 0) == 0) problems.push_back(p.text());
  EXPECT_THAT(problems,
              ElementsAre("scenes/talk.json: Talk/Director: ConversationController.dialogueCount: Dialogues has no "
                          "line at 3 (it holds 3)",
                          "scenes/talk.json: Talk/Director: ConversationController.Typer: a conversation needs the "
                          "TextTyper that types its lines",
                          "scenes/talk.json: Talk/Subtitle: TextTyper.TextObj: a TextTyper needs the Text it types "
                          "into"));
}

}  // namespace
