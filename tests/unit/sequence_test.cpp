#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

using hdtest::Probe;
using hdtest::TestEngine;
using testing::ElementsAre;

namespace {

// Records the frame number at each step of a sequence.
class Stepper : public hd::Component {
 public:
  std::vector<int64_t> steps;
  int64_t now() const { return engine().time().frame; }

  hd::Sequence waits(std::vector<double> seconds) {
    steps.push_back(now());
    for (double s : seconds) {
      co_await hd::waitSeconds(s);
      steps.push_back(now());
    }
  }
  hd::Sequence frames(int n) {
    steps.push_back(now());
    for (int i = 0; i < n; ++i) {
      co_await hd::nextFrame();
      steps.push_back(now());
    }
  }
  hd::Sequence stopsAllAfterOneFrame() {
    co_await hd::nextFrame();
    stopAllSequences();  // this one included, once it suspends
    steps.push_back(-now());
    co_await hd::nextFrame();
    steps.push_back(-now());
  }
  hd::Sequence throwsAfterOneFrame() {
    co_await hd::nextFrame();
    throw std::runtime_error("broken step");
  }
};

struct Fixture {
  TestEngine t;
  hd::ObjectRef object = t.engine.createObject("Seq");
  hd::Ref<Stepper> s = object->addComponent<Stepper>();
};

TEST(Sequences, FirstStepRunsInsideTheStartingCall) {
  Fixture f;
  f.s->startSequence(f.s->waits({1.0}));
  EXPECT_THAT(f.s->steps, ElementsAre(0));
}

TEST(Sequences, WaitsEndAtTheFirstFrameWhoseGameTimeCoversThem) {
  struct Case {
    double seconds;
    int64_t resumeFrame;  // started during frame 1
  };
  // 1/60 s frames: 16,666,667 ns each. A 0 wait ends in the next frame; 1 s takes 60 frames of time.
  for (Case c : {Case{0.0, 2}, Case{0.001, 2}, Case{1.0 / 60.0, 2}, Case{0.02, 3}, Case{1.0, 61}, Case{3.0, 181}}) {
    Fixture f;
    f.t.frames(1);
    f.s->startSequence(f.s->waits({c.seconds}));
    f.t.frames(200);
    EXPECT_THAT(f.s->steps, ElementsAre(1, c.resumeFrame)) << "wait of " << c.seconds;
  }
}

TEST(Sequences, SecondsWaitsStandStillAtTimeScaleZeroWhileFrameWaitsPass) {
  Fixture f;
  auto other = f.object->addComponent<Stepper>();
  f.t.engine.setTimeScale(0.0);
  f.s->startSequence(f.s->waits({0.5}));
  other->startSequence(other->frames(3));
  f.t.frames(10);
  EXPECT_THAT(f.s->steps, ElementsAre(0));
  EXPECT_THAT(other->steps, ElementsAre(0, 1, 2, 3));
  f.t.engine.setTimeScale(1.0);
  f.t.frames(30);  // 0.5 s of game time from frame 11 on
  EXPECT_THAT(f.s->steps, ElementsAre(0, 40));
}

TEST(Sequences, DeactivationEndsTheOwnersSequencesForGood) {
  Fixture f;
  f.s->startSequence(f.s->frames(100));
  f.t.frames(2);
  f.object->setActive(false);
  f.object->setActive(true);
  f.t.frames(5);
  EXPECT_THAT(f.s->steps, ElementsAre(0, 1, 2));
  EXPECT_EQ(f.t.engine.scheduler().liveSequences(), 0u);
}

TEST(Sequences, StopAllAndDestructionEndThem) {
  Fixture f;
  f.s->startSequence(f.s->frames(100));
  f.t.frames(1);
  f.s->stopAllSequences();
  f.t.frames(2);
  EXPECT_THAT(f.s->steps, ElementsAre(0, 1));

  Fixture g;
  g.s->startSequence(g.s->frames(100));
  g.t.frames(1);
  g.t.engine.destroy(g.object);  // deferred: the mark alone stops resumption
  g.t.frames(3);
  EXPECT_EQ(g.t.engine.scheduler().liveSequences(), 0u);
}

TEST(Sequences, CannotStartOnAnInactiveObject) {
  Fixture f;
  f.object->setActive(false);
  f.s->startSequence(f.s->frames(1), "frames");
  EXPECT_TRUE(f.s->steps.empty());
  EXPECT_THAT(f.t.lines(), ElementsAre("F0 E Stepper.frames: cannot start a sequence while the object 'Seq' is inactive"));
}

TEST(Sequences, AnExceptionEndsTheSequenceWithOneErrorLine) {
  Fixture f;
  f.s->startSequence(f.s->throwsAfterOneFrame(), "throwsAfterOneFrame");
  f.t.frames(3);
  EXPECT_THAT(f.t.lines(), ElementsAre("F1 E Stepper.throwsAfterOneFrame: broken step"));
  EXPECT_EQ(f.t.engine.scheduler().liveSequences(), 0u);
}

TEST(Sequences, ResumeInTheOrderTheyBeganWaiting) {
  Fixture f;
  std::vector<std::string> order;
  auto make = [&](std::string name, double wait) -> hd::Sequence {
    co_await hd::waitSeconds(wait);
    order.push_back(name);
  };
  f.s->startSequence(make("late-start-long", 0.05));
  f.t.frames(1);
  f.s->startSequence(make("short", 0.0));
  f.t.frames(5);
  // Both due in frame 4 would resume in wait order; here "short" is due in frame 2.
  EXPECT_THAT(order, ElementsAre("short", "late-start-long"));

  Fixture g;
  std::vector<std::string> same;
  auto mark = [&](std::string name) -> hd::Sequence {
    co_await hd::nextFrame();
    same.push_back(name);
  };
  g.s->startSequence(mark("first"));
  g.s->startSequence(mark("second"));
  g.s->startSequence(mark("third"));
  g.t.frames(1);
  EXPECT_THAT(same, ElementsAre("first", "second", "third"));
}

TEST(Sequences, WaitsOfBothKindsDueInOneFrameResumeInTheOrderTheyBeganNotByDueTime) {
  Fixture f;
  std::vector<std::string> order;
  auto after = [&](std::string name, double seconds) -> hd::Sequence {
    co_await hd::waitSeconds(seconds);
    order.push_back(name);
  };
  auto nextFrame = [&](std::string name) -> hd::Sequence {
    co_await hd::nextFrame();
    order.push_back(name);
  };
  f.t.frames(1);                                // 16.7 ms
  f.s->startSequence(after("A", 0.03));         // due at 46.7 ms: frame 3
  f.s->startSequence(after("far", 10.0));       // long after
  f.t.frames(1);                                // 33.3 ms
  f.s->startSequence(nextFrame("D"));           // frame 3
  f.s->startSequence(after("B", 0.01));         // due at 43.3 ms, before A, also in frame 3
  f.s->startSequence(nextFrame("C"));           // frame 3
  f.t.frames(1);
  EXPECT_THAT(order, ElementsAre("A", "D", "B", "C"));
  EXPECT_EQ(f.t.engine.scheduler().liveSequences(), 1u);
  f.s->stopAllSequences();
  EXPECT_EQ(f.t.engine.scheduler().liveSequences(), 0u) << "the long wait ends at once, not when it was due";
}

TEST(Sequences, AWaitBegunDuringTheResumePassIsLeftForALaterFrame) {
  Fixture f;
  auto spawner = f.object->addComponent<Stepper>();
  auto outer = [&]() -> hd::Sequence {
    co_await hd::nextFrame();
    spawner->startSequence(spawner->frames(2));  // starts at frame 1, inside the resume pass
  };
  f.s->startSequence(outer());
  f.t.frames(4);
  EXPECT_THAT(spawner->steps, ElementsAre(1, 2, 3));
}

class Repeater : public hd::Component {
 public:
  std::vector<int64_t> calls;
  void record() { calls.push_back(engine().time().frame); }
};

TEST(RepeatingCalls, FollowTheirGridAndSkipMissedCalls) {
  TestEngine t;
  auto o = t.engine.createObject("R");
  auto r = o->addComponent<Repeater>();
  t.frames(1);
  // Set up at frame 1 (t = 16.67 ms): due at 16.67 ms + 0 + k·50 ms.
  r->repeat([&] { r->record(); }, 0.0, 0.05);
  t.frames(7);
  EXPECT_THAT(r->calls, ElementsAre(2, 4, 7));
  r->calls.clear();
  // A long frame skips the calls it covers: one call, then the grid goes on.
  t.engine.runFrame(0.2);
  t.frames(3);
  EXPECT_THAT(r->calls, ElementsAre(9, 11));
}

TEST(RepeatingCalls, SurviveDeactivationButNotDestructionOrCancelling) {
  TestEngine t;
  auto o = t.engine.createObject("R");
  auto r = o->addComponent<Repeater>();
  auto id = r->repeat([&] { r->record(); }, 0.0, 1.0 / 60.0);
  o->setActive(false);
  t.frames(2);
  EXPECT_THAT(r->calls, ElementsAre(1, 2));
  r->cancelRepeat(id);
  t.frames(2);
  EXPECT_EQ(r->calls.size(), 2u);

  auto o2 = t.engine.createObject("R2");
  auto r2 = o2->addComponent<Repeater>();
  int calls = 0;
  r2->repeat([&] { ++calls; }, 0.0, 1.0 / 60.0);
  t.frames(1);
  t.engine.destroyImmediate(o2);
  t.frames(2);
  EXPECT_EQ(calls, 1);
}

// Ending one owner's share leaves the others' as they were, in their order, also when it happens from
// inside a step or a call of the owner being ended.
TEST(RepeatingCalls, EndingOneOwnersShareLeavesTheOthersInOrder) {
  TestEngine t;
  std::vector<std::string> trace;
  std::vector<hd::Ref<Repeater>> owners;
  for (const char* name : {"A", "B", "C"}) owners.push_back(t.engine.createObject(name)->addComponent<Repeater>());
  auto tick = [&](const std::string& what) { return [&trace, what] { trace.push_back(what); }; };
  hd::RepeatId b1 = 0;
  for (auto& r : owners) {
    const std::string name = r->object().name();
    auto id = r->repeat(tick(name + "1"), 0.0, 1.0 / 60.0);
    if (name == "B") b1 = id;
    r->repeat(tick(name + "2"), 0.0, 1.0 / 60.0);
  }
  // A's third call, set up last, cancels all of B's and all of C's.
  owners[0]->repeat([&] { owners[1]->cancelAllRepeats(); owners[2]->cancelAllRepeats(); }, 0.0, 1.0 / 60.0);
  t.frames(1);
  EXPECT_THAT(trace, ElementsAre("A1", "A2", "B1", "B2", "C1", "C2")) << "cancelled after their calls this frame";
  trace.clear();
  owners[1]->cancelRepeat(b1);  // already cancelled: nothing
  t.frames(1);
  EXPECT_THAT(trace, ElementsAre("A1", "A2"));
}

TEST(Sequences, StoppingOneOwnersSequencesLeavesTheOthersInOrder) {
  TestEngine t;
  std::vector<hd::Ref<Stepper>> owners;
  for (const char* name : {"A", "B", "C"}) {
    auto s = t.engine.createObject(name)->addComponent<Stepper>();
    s->startSequence(s->frames(3));
    s->startSequence(s->waits({0.0, 0.0, 0.0}));
    owners.push_back(s);
  }
  t.frames(1);
  owners[1]->stopAllSequences();
  EXPECT_EQ(t.engine.scheduler().liveSequences(), 4u);
  t.frames(3);
  EXPECT_THAT(owners[0]->steps, ElementsAre(0, 0, 1, 1, 2, 2, 3, 3));
  EXPECT_THAT(owners[1]->steps, ElementsAre(0, 0, 1, 1));
  EXPECT_THAT(owners[2]->steps, ElementsAre(0, 0, 1, 1, 2, 2, 3, 3));
  EXPECT_EQ(t.engine.scheduler().liveSequences(), 0u);
  // A new sequence of the stopped owner runs as any other; one of A's stops all of A's from inside.
  owners[1]->startSequence(owners[1]->frames(1));
  owners[0]->startSequence(owners[0]->frames(5));
  owners[0]->startSequence(owners[0]->stopsAllAfterOneFrame());
  owners[2]->startSequence(owners[2]->frames(2));
  t.frames(3);
  EXPECT_THAT(owners[1]->steps, ElementsAre(0, 0, 1, 1, 4, 5));
  EXPECT_THAT(owners[0]->steps, ElementsAre(0, 0, 1, 1, 2, 2, 3, 3, 4, 5, -5));
  EXPECT_THAT(owners[2]->steps, ElementsAre(0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6));
  EXPECT_EQ(t.engine.scheduler().liveSequences(), 0u);
}

TEST(RepeatingCalls, AnExceptionKeepsTheSchedule) {
  TestEngine t;
  auto o = t.engine.createObject("R");
  auto r = o->addComponent<Repeater>();
  int calls = 0;
  r->repeat(
      [&] {
        ++calls;
        throw std::runtime_error("bad tick");
      },
      0.0, 1.0 / 60.0, "Tick");
  t.frames(3);
  EXPECT_EQ(calls, 3);
  EXPECT_THAT(t.lines(), ElementsAre("F1 E Repeater.Tick: bad tick", "F2 E Repeater.Tick: bad tick",
                                     "F3 E Repeater.Tick: bad tick"));
}

// A door-like subject: a sequence another behaviour owns turns it a degree per frame.
class Leaf : public hd::Component {
 public:
  int turns = 0;
  hd::Sequence swing(int n) {
    for (int i = 0; i < n; ++i) {
      ++turns;  // touches the subject's own storage at every step
      co_await hd::nextFrame();
    }
  }
};

TEST(Sequences, ASequenceOnASubjectEndsWhenTheSubjectIsDestroyedEitherWay) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the end of the frame");
    Fixture f;
    hd::ObjectRef door = f.t.engine.createObject("Door");
    hd::Ref<Leaf> leaf = door->addComponent<Leaf>();
    f.s->startSequence(leaf->swing(100), *leaf, "swing");
    f.t.frames(3);
    EXPECT_EQ(leaf->turns, 4);
    EXPECT_EQ(f.t.engine.scheduler().liveSequences(), 1u);
    if (immediate)
      f.t.engine.destroyImmediate(door);
    else
      f.t.engine.destroy(door);  // marked: the sequence no longer resumes, though the handle still tests present
    f.t.frames(3);
    EXPECT_FALSE(door);
    EXPECT_EQ(f.t.engine.scheduler().liveSequences(), 0u) << "ended, its frame freed, never resumed on freed storage";
    // The owner is untouched and starts sequences as before.
    f.s->startSequence(f.s->frames(1));
    f.t.frames(1);
    EXPECT_EQ(f.s->steps.size(), 2u);
  }
}

TEST(Sequences, ASequenceOnASubjectStillBelongsToItsOwner) {
  Fixture f;
  hd::ObjectRef door = f.t.engine.createObject("Door");
  hd::Ref<Leaf> leaf = door->addComponent<Leaf>();
  f.s->startSequence(leaf->swing(100), *leaf, "swing");
  door->setActive(false);  // the subject switched off: the owner's sequence goes on
  f.t.frames(2);
  EXPECT_EQ(leaf->turns, 3);
  f.s->stopAllSequences();
  f.t.frames(2);
  EXPECT_EQ(leaf->turns, 3);
  f.s->startSequence(leaf->swing(100), *leaf, "swing");
  f.object->setActive(false);  // the owner switched off ends it
  f.t.frames(2);
  EXPECT_EQ(leaf->turns, 4);
}


// Starts a one-frame wait from the hook it is told to, once, and notes the frame it began in and the
// frame it resumed in.
class HookStarter : public hd::Component {
 public:
  enum class From { Start, PhysicsStep, Frame, Repeat, Sequence };
  From from = From::Frame;
  bool zeroSeconds = false;  // waitSeconds(0) instead of nextFrame()
  int64_t began = -1, resumed = -1;

  void onStart() override {
    if (from == From::Start) begin();
    if (from == From::Repeat) repeat([this] { once(); }, 0.0, 1.0, "starter");
    if (from == From::Sequence) startSequence(relay(), "relay");
  }
  void onPhysicsStep() override {
    if (from == From::PhysicsStep) once();
  }
  void onFrame() override {
    if (from == From::Frame) once();
  }

 private:
  void once() {
    if (began < 0) begin();
  }
  void begin() {
    began = engine().time().frame;
    startSequence(waitOnce(), "waitOnce");
  }
  hd::Sequence relay() {
    co_await hd::nextFrame();
    begin();  // inside the resume pass
  }
  hd::Sequence waitOnce() {
    if (zeroSeconds)
      co_await hd::waitSeconds(0.0);
    else
      co_await hd::nextFrame();
    resumed = engine().time().frame;
  }
};

// A wait begun in a frame, from whichever step of it, never ends in that frame: the first frame it can
// end in is the next.
TEST(Sequences, AWaitBegunInAFrameEndsInTheNextWhicheverStepBeganIt) {
  using From = HookStarter::From;
  struct Case {
    const char* name;
    From from;
  };
  const Case cases[] = {{"onStart", From::Start},
                        {"onPhysicsStep", From::PhysicsStep},
                        {"onFrame", From::Frame},
                        {"a repeating call", From::Repeat},
                        {"another sequence's step", From::Sequence}};
  for (const Case& c : cases)
    for (bool zeroSeconds : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (zeroSeconds ? ", waitSeconds(0)" : ", nextFrame()"));
      TestEngine t;
      t.frames(2);
      auto s = t.engine.createObject("S")->addComponent<HookStarter>();
      s->from = c.from;
      s->zeroSeconds = zeroSeconds;
      t.frames(6);
      ASSERT_GE(s->began, 0);
      EXPECT_EQ(s->resumed, s->began + 1);
    }
}

// Waits due at the same moment resume in the order they began, whatever order their owners were made
// in and whichever owner's sequences end meanwhile.
TEST(Sequences, WaitsDueTogetherResumeInTheOrderTheyBegan) {
  TestEngine t;
  std::vector<std::string> order;
  std::vector<hd::Ref<Stepper>> owners;
  for (const char* name : {"A", "B", "C", "D", "E"}) owners.push_back(t.engine.createObject(name)->addComponent<Stepper>());
  auto after = [&](std::string name, double seconds) -> hd::Sequence {
    co_await hd::waitSeconds(seconds);
    order.push_back(name);
  };
  t.frames(1);
  // Begun in this order, on owners in another; all due in frame 4 (at 66.7 ms).
  const int begin[] = {3, 0, 4, 1, 2};
  for (int i : begin) owners[i]->startSequence(after(std::string(1, char('A' + i)), 0.04));
  t.frames(1);
  owners[4]->startSequence(after("E-late", 0.025));  // due earlier (58.3 ms), begun last
  owners[1]->stopAllSequences();
  t.frames(3);
  EXPECT_THAT(order, ElementsAre("D", "A", "E", "C", "E-late"));
  EXPECT_EQ(t.engine.scheduler().liveSequences(), 0u);
}

// A behaviour whose sequence destroys the behaviour's own object at once.
class SelfDestroyer : public Stepper {
 public:
  int* steps = nullptr;
  hd::Sequence run() {
    for (;;) {
      co_await hd::nextFrame();
      ++*steps;
      if (*steps == 2) engine().destroyImmediate(objectRef());
    }
  }
};

TEST(Sequences, ASequenceEndedByItsOwnersDestructionNeverResumesAgain) {
  TestEngine t;
  int steps = 0;
  auto victim = t.engine.createObject("Victim")->addComponent<SelfDestroyer>();
  victim->steps = &steps;
  victim->startSequence(victim->run(), "run");
  victim->startSequence(victim->frames(100), "frames");  // its second sequence ends with it
  auto bystander = t.engine.createObject("Bystander")->addComponent<Stepper>();
  bystander->startSequence(bystander->frames(4));
  // Destroyed from inside its own step at frame 2; then an owner destroyed by another's step while
  // its own sequence is due in the same pass.
  t.frames(3);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(victim);
  EXPECT_EQ(t.engine.scheduler().liveSequences(), 1u);
  auto doomed = t.engine.createObject("Doomed")->addComponent<Stepper>();
  auto killer = t.engine.createObject("Killer")->addComponent<Stepper>();
  auto kill = [&]() -> hd::Sequence {
    co_await hd::nextFrame();
    t.engine.destroyImmediate(doomed->objectRef());
  };
  killer->startSequence(kill());
  doomed->startSequence(doomed->frames(10));
  t.frames(3);
  EXPECT_FALSE(doomed);
  EXPECT_THAT(bystander->steps, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(t.engine.scheduler().liveSequences(), 0u);
}

TEST(RepeatingCalls, AnOldIdCancelsNothingOnceItsSlotIsReused) {
  TestEngine t;
  auto r = t.engine.createObject("R")->addComponent<Repeater>();
  const hd::RepeatId first = r->repeat([] {}, 0.0, 1.0);
  r->cancelRepeat(first);
  t.frames(1);
  const hd::RepeatId second = r->repeat([&] { r->record(); }, 0.0, 1.0 / 60.0);
  EXPECT_NE(second, first);
  EXPECT_NE(second, 0u);
  r->cancelRepeat(first);
  r->cancelRepeat(0);
  t.frames(2);
  EXPECT_THAT(r->calls, ElementsAre(2, 3));
}

}  // namespace
