/*
 * Checks the engine's frame loop and object tree through a TestEngine that each test builds for
 * itself. Frames are driven by hand, either with frames(n), which runs n frames of 1/60 s, or with
 * runFrame and a chosen length, so clock values and step counts can be compared exactly. Probe
 * components report through callbacks and through the journal, which the ordering tests clear
 * after their set-up. The later tests change the tree between calls and check what searches and
 * activation then report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "engine_fixture.h"

using hdtest::Probe;
using hdtest::TestEngine;
using testing::ElementsAre;

namespace {

TEST(Frame, DeltasAreRoundedNanosecondsScaledByTheTimeScale) {
  TestEngine t;
  t.frames(1);
  EXPECT_EQ(t.engine.time().unscaledDeltaNs, 16'666'667);
  EXPECT_EQ(t.engine.time().deltaNs, 16'666'667);
  t.engine.setTimeScale(0.5);
  t.frames(1);
  // Half of 16,666,667 is 8,333,333.5, which rounds up; game time is then 16,666,667 + 8,333,334 =
  // 25,000,001, while the unscaled clock adds three full frames.
  EXPECT_EQ(t.engine.time().deltaNs, 8'333'334);
  EXPECT_EQ(t.engine.time().gameTimeNs, 25'000'001);
  t.engine.setTimeScale(0.0);
  t.frames(1);
  EXPECT_EQ(t.engine.time().deltaNs, 0);
  EXPECT_EQ(t.engine.time().unscaledTimeNs, 50'000'001);
  EXPECT_EQ(t.engine.time().frame, 3);
}

TEST(Frame, AFrameTimeTheClockCannotStepIsOneErrorAndAZeroStep) {
  // The last value is finite, but far beyond what a 64-bit count of nanoseconds can hold.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     -0.5, 1e300}) {
    TestEngine t;
    t.frames(1);
    int steps = 0;
    auto o = t.engine.createObject("Body");
    t.probe(*o, "body")->onPhysicsFn = [&](Probe&) { ++steps; };
    t.engine.runFrame(bad);
    EXPECT_EQ(t.engine.time().frame, 2) << bad;
    EXPECT_EQ(t.engine.time().unscaledDeltaNs, 0) << bad;
    EXPECT_EQ(t.engine.time().unscaledTimeNs, 16'666'667) << bad;
    // Frame 1 left 16.7 ms accumulated, short of a 20 ms step, so a bad time that leaked into the
    // accumulator would show up here.
    EXPECT_EQ(steps, 0) << bad;
    ASSERT_EQ(t.lines().size(), 1u) << bad;
    EXPECT_THAT(t.lines()[0], testing::StartsWith("F2 E runFrame: frame time ")) << bad;
    t.frames(1);  // the next good frame steps as usual
    EXPECT_EQ(t.engine.time().unscaledTimeNs, 33'333'334) << bad;
  }
}

TEST(Frame, PhysicsStepsFollowAccumulatedGameTime) {
  struct Case {
    double frameSeconds;
    double timeScale;
    int frames;
    int expectedSteps;
  };
  // Six rounded frames make 100,000,002 ns, just enough for the fifth step; at 16,666,666 ns each
  // they would stop at 99,999,996 and give four. In the last case 25 steps fit into 0.5 s, so the
  // cap of 17 applies in both frames.
  for (Case c : {Case{1.0 / 60, 1.0, 6, 5},    // 100 ms of 1/60 s frames: five 20 ms steps
                 Case{0.02, 1.0, 3, 3},       // one step per 20 ms frame
                 Case{1.0, 1.0, 1, 17},       // at most 17 per frame; the rest is dropped
                 Case{1.0 / 60, 0.0, 10, 0},  // time scale 0: none
                 Case{0.5, 1.0, 2, 34}}) {
    TestEngine t;
    t.engine.setTimeScale(c.timeScale);
    auto o = t.engine.createObject("Body");
    int steps = 0;
    auto p = t.probe(*o, "body");
    p->onPhysicsFn = [&](Probe& self) {
      ++steps;
      // During a physics step the engine's delta is the fixed step, whatever the length of the
      // frame.
      EXPECT_FLOAT_EQ(self.engine().time().deltaTime(), 0.02f);
    };
    for (int i = 0; i < c.frames; ++i) t.engine.runFrame(c.frameSeconds);
    EXPECT_EQ(steps, c.expectedSteps) << c.frameSeconds << " s x " << c.frames << " at scale " << c.timeScale;
  }
}

TEST(Frame, TheFrameRunsItsStepsInOrder) {
  TestEngine t;
  auto o = t.engine.createObject("O");
  auto p = t.probe(*o, "p");
  p->onPhysicsFn = [](Probe&) {};
  // This frame gets the set-up entries out of the way and leaves 16.7 ms accumulated. The 20 ms
  // frame below brings that to 36.7 ms, which is exactly one physics step.
  t.frames(1);
  t.journal.clear();
  t.engine.queueInput([&] { t.journal.push_back("input"); });
  t.engine.post(nullptr, [&] { t.journal.push_back("posted"); });
  // A coroutine lambda keeps its captures in the lambda object, not in the coroutine, so seq must
  // stay a named local for as long as the sequence runs.
  auto seq = [&]() -> hd::Sequence {
    co_await hd::nextFrame();
    t.journal.push_back("sequence");
  };
  p->startSequence(seq());
  t.engine.runFrame(0.02);
  EXPECT_THAT(t.journal, ElementsAre("p.physics", "input", "posted", "p.frame", "sequence"));
}

TEST(Frame, PostedWorkFromAnotherThreadArrivesAtStepFourUnlessItsOwnerIsGone) {
  TestEngine t;
  auto o = t.engine.createObject("Receiver");
  auto p = t.probe(*o, "receiver");
  auto gone = t.engine.createObject("Gone");
  auto g = t.probe(*gone, "gone");
  int delivered = 0;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) t.engine.post(p.get(), [&] { ++delivered; });
    t.engine.post(g.get(), [&] { ADD_FAILURE() << "delivered to a destroyed owner"; });
  });
  // The join comes before the frame, so all posts are queued by then, and delivered needs no lock
  // because the posted functions run inside the frame. The owner is destroyed after its post, so
  // it has to be checked at delivery, not when posting.
  worker.join();
  t.engine.destroyImmediate(gone);
  t.frames(1);
  EXPECT_EQ(delivered, 100);
}

TEST(Frame, DebugLinesCarryTheFrameInProgress) {
  TestEngine t;
  t.engine.log().info("before");
  t.frames(2);
  t.engine.log().warning("after two");
  // Joined in the same statement, so the worker's line is complete before the lines are read.
  std::thread([&] { t.engine.log().error("from a worker"); }).join();
  EXPECT_THAT(t.lines(), ElementsAre("F0 I before", "F2 W after two", "F2 E from a worker"));
}

TEST(Search, FindsFollowDepthFirstOrderAndActivity) {
  TestEngine t;
  auto a = t.engine.createObject("A");
  auto a1 = t.engine.createObject("Item", a.get());
  auto b = t.engine.createObject("B");
  auto b1 = t.engine.createObject("Item", b.get());
  a1->setTag("Coin");
  b1->setTag("Coin");
  t.probe(*b1, "b1");
  auto first = t.engine.findWithTag("Coin");
  EXPECT_EQ(first, a1);
  // Switching off A hides its child from tag searches although the child's own flag is untouched,
  // so B's item becomes the first match.
  a->setActive(false);
  EXPECT_EQ(t.engine.findWithTag("Coin"), b1);
  EXPECT_EQ(t.engine.findAllWithTag("Coin").size(), 1u);
  EXPECT_EQ(t.engine.find("A/Item"), a1);  // paths find inactive objects too
  EXPECT_FALSE(t.engine.find("A/Nothing"));
  EXPECT_TRUE(t.engine.findComponent<Probe>());
  b->setActive(false);
  EXPECT_FALSE(t.engine.findComponent<Probe>());
}

// What a search for a component type found is kept until the hierarchy changes: each change below is
// made after a search, and the next search must see it.
TEST(Hierarchy, ComponentSearchesSeeEveryChangeMadeSinceTheLastOne) {
  TestEngine t;
  auto labels = [&] {
    std::vector<std::string> out;
    for (const hd::Ref<Probe>& p : t.engine.findComponents<Probe>()) out.push_back(p->label);
    return out;
  };
  auto a = t.engine.createObject("A");
  auto b = t.engine.createObject("B");
  auto c = t.engine.createObject("C", a.get());
  t.probe(*a, "a");
  t.probe(*b, "b");
  t.probe(*c, "c");
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> found;
  };
  std::vector<std::string> seenWhileActivating;
  hd::ObjectRef late;
  // The steps build on each other: each starts from the tree the one before it left. C hangs under
  // A at first, so it vanishes and returns with A; once moved, it is listed after B's own probes
  // and is destroyed along with B.
  const Step steps[] = {
      {"as built", [] {}, {"a", "c", "b"}},
      {"a component added", [&] { t.probe(*b, "b2"); }, {"a", "c", "b", "b2"}},
      {"a parent switched off", [&] { a->setActive(false); }, {"b", "b2"}},
      {"switched on again", [&] { a->setActive(true); }, {"a", "c", "b", "b2"}},
      {"a child moved to another parent", [&] { c->setParent(b.get()); }, {"a", "b", "b2", "c"}},
      {"an object destroyed at once", [&] { t.engine.destroyImmediate(b); }, {"a"}},
      {"an object marked for destruction", [&] { t.engine.destroy(a); }, {"a"}},
      {"the frame that carries it out", [&] { t.frames(1); }, {}},
      {"an object made, searching from its own activation",
       [&] {
         late = t.engine.createObject("Late");
         // The probe is built by hand so that its callback is in place before addComponent
         // activates it. The search made in that callback must already find the new component.
         auto p = std::make_unique<Probe>("late", nullptr);
         p->onActivateFn = [&](Probe&) { seenWhileActivating = labels(); };
         late->addComponent(std::move(p), hd::detail::hookBitsOf<Probe>(), nullptr);
       },
       {"late"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The result is dropped on purpose: this call only fills the cache that the change must
    // invalidate.
    labels();
    s.change();
    EXPECT_EQ(labels(), s.found);
  }
  EXPECT_THAT(seenWhileActivating, ElementsAre("late"));
  EXPECT_EQ(t.engine.findComponent<Probe>()->label, "late");
}

TEST(Hierarchy, ReparentingFollowsTheNewParentsActivity) {
  TestEngine t;
  auto off = t.engine.createObject("Off");
  off->setActive(false);
  auto o = t.engine.createObject("O");
  t.probe(*o, "o");
  t.journal.clear();
  o->setParent(off.get());
  EXPECT_FALSE(o->activeInHierarchy());
  // A null parent makes the object a root again, away from the inactive parent that had switched
  // it off.
  o->setParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_THAT(t.journal, ElementsAre("o.deactivate", "o.activate"));
  EXPECT_EQ(t.engine.roots().back(), o.get());
}

}  // namespace
