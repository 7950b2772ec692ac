#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine_fixture.h"

using hdtest::Probe;
using hdtest::TestEngine;
using testing::ElementsAre;

namespace {

TEST(Destruction, DeferredFormKeepsReferencesUntilTheEndOfTheFrameButStopsHooks) {
  TestEngine t;
  auto killer = t.engine.createObject("Killer");
  auto victim = t.engine.createObject("Victim");
  auto child = t.engine.createObject("Child", victim.get());
  auto vp = t.probe(*victim, "victim");
  t.probe(*child, "child");
  bool presentAfterDestroy = false;
  auto kp = t.probe(*killer, "killer");
  kp->onFrameFn = [&](Probe& self) {
    if (self.engine().time().frame != 2) return;
    self.engine().destroy(victim);
    presentAfterDestroy = static_cast<bool>(victim) && static_cast<bool>(vp) && victim->beingDestroyed();
  };
  t.frames(1);
  t.journal.clear();
  t.frames(1);
  EXPECT_TRUE(presentAfterDestroy);
  EXPECT_FALSE(victim);
  EXPECT_FALSE(child);
  EXPECT_FALSE(vp);
  // No every-frame hook after the mark; deactivation then destruction, children too, at the end of frame.
  EXPECT_THAT(t.journal, ElementsAre("killer.frame", "victim.deactivate", "child.deactivate", "victim.destroy",
                                     "child.destroy"));
}

TEST(Destruction, ImmediateFormTakesEffectAtOnce) {
  TestEngine t;
  auto victim = t.engine.createObject("Victim");
  auto vp = t.probe(*victim, "victim");
  t.frames(1);
  t.journal.clear();
  t.engine.destroyImmediate(victim);
  EXPECT_FALSE(victim);
  EXPECT_FALSE(vp);
  EXPECT_THAT(t.journal, ElementsAre("victim.deactivate", "victim.destroy"));
  EXPECT_FALSE(t.engine.find("Victim"));
  EXPECT_THROW(victim->name(), hd::MissingReference);
  EXPECT_THROW((void)vp->label, hd::MissingReference);
}

TEST(Destruction, ABehaviourThatDestroysItsOwnObjectKeepsItsStorageUntilTheHookReturns) {
  TestEngine t;
  auto o = t.engine.createObject("Self");
  auto p = t.probe(*o, "self");
  std::string labelAfter;
  bool refAbsentInside = false;
  p->onFrameFn = [&](Probe& self) {
    self.engine().destroyImmediate(self.objectRef());
    refAbsentInside = !self.ref<Probe>();
    labelAfter = self.label;  // storage still valid
  };
  t.frames(1);
  EXPECT_TRUE(refAbsentInside);
  EXPECT_EQ(labelAfter, "self");
}

// Tells when its storage is freed.
class Freed : public hd::Component {
 public:
  explicit Freed(bool* freed) : freed_(freed) {}
  ~Freed() override { *freed_ = true; }

 private:
  bool* freed_;
};

hd::Sequence destroyOwnObjectNextFrame(hd::Component& self, const bool& freed, bool& freedInside) {
  co_await hd::nextFrame();
  self.engine().destroyImmediate(self.objectRef());
  freedInside = freed;
}

// Sequence steps and repeating calls run at step 7 of the frame, outside every other hook: one that
// destroys its own object still runs to its end on live storage.
TEST(Destruction, ASequenceStepOrRepeatingCallThatDestroysItsOwnObjectKeepsItsStorageUntilItReturns) {
  for (bool sequence : {true, false}) {
    SCOPED_TRACE(sequence ? "sequence" : "repeating call");
    TestEngine t;
    bool freed = false, freedInside = true;
    auto o = t.engine.createObject("Self");
    hd::Ref<Freed> self = o->addComponent<Freed>(&freed);
    if (sequence) {
      self->startSequence(destroyOwnObjectNextFrame(*self, freed, freedInside));
    } else {
      hd::Component& c = *self;
      self->repeat([&] {
        c.engine().destroyImmediate(c.objectRef());
        freedInside = freed;
      }, 0.0, 1.0);
    }
    t.frames(1);
    EXPECT_FALSE(o);
    EXPECT_FALSE(freedInside);
    EXPECT_TRUE(freed);  // at the end of the frame
  }
}

TEST(Destruction, HooksOfDestructionDependOnWhatTheBehaviourGot) {
  TestEngine t;
  auto inactive = t.engine.createObject("Inactive");
  inactive->setActive(false);
  t.probe(*inactive, "never");
  auto was = t.engine.createObject("Was");
  t.probe(*was, "was");
  was->setActive(false);
  t.journal.clear();
  t.engine.destroyImmediate(inactive);  // never created: no hook at all
  t.engine.destroyImmediate(was);       // created, not active: destruction only
  EXPECT_THAT(t.journal, ElementsAre("was.destroy"));
}

// Components a destruction hook adds to objects being torn down get no hook and go with them; ones it
// adds elsewhere stay.
TEST(Destruction, ComponentsAddedByDestructionHooksGoWithTheirObjects) {
  TestEngine t;
  auto parent = t.engine.createObject("Parent");
  auto child = t.engine.createObject("Child", parent.get());
  auto keep = t.engine.createObject("Keep");
  hd::Ref<Probe> lateOnChild, lateOnKeep;
  auto p = t.probe(*parent, "parent");
  p->onDeactivateFn = [&](Probe&) { lateOnChild = t.probe(*child, "late-child"); };
  p->onDestroyFn = [&](Probe&) { lateOnKeep = t.probe(*keep, "late-keep"); };
  t.probe(*child, "child");
  t.journal.clear();
  t.engine.destroyImmediate(parent);
  EXPECT_THAT(t.journal, ElementsAre("parent.deactivate", "child.deactivate", "parent.destroy", "late-keep.create",
                                     "late-keep.activate", "child.destroy"));
  EXPECT_FALSE(lateOnChild);
  EXPECT_FALSE(child);
  ASSERT_TRUE(lateOnKeep);
  t.frames(1);
  EXPECT_TRUE(lateOnKeep);
  EXPECT_EQ(t.engine.findComponents<Probe>().size(), 1u);
}

TEST(Destruction, EngineGoneMeansEveryHandleTestsAbsent) {
  hd::ObjectRef o;
  hd::Ref<Probe> p;
  {
    TestEngine t;
    o = t.engine.createObject("O");
    p = t.probe(*o, "p");
    EXPECT_TRUE(o);
  }
  EXPECT_FALSE(o);
  EXPECT_FALSE(p);
}

// Handles find their engine by its id however many engines live at once (the table once held 64 and
// the 65th engine after this one took its place).
TEST(Destruction, HandlesFindTheirEngineHoweverManyEnginesLive) {
  TestEngine t;
  auto o = t.engine.createObject("O");
  auto p = t.probe(*o, "p");
  std::vector<std::unique_ptr<hd::Engine>> others;
  for (int i = 0; i < 130; ++i) others.push_back(std::make_unique<hd::Engine>());
  auto last = others.back()->createObject("Last");
  ASSERT_TRUE(o);
  EXPECT_TRUE(p);
  EXPECT_EQ(o->engine(), &t.engine);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->engine(), others.back().get());
  others.clear();
  EXPECT_TRUE(o);
  EXPECT_FALSE(last);
}

TEST(Destruction, ASlotReusedByANewObjectDoesNotReviveOldHandles) {
  TestEngine t;
  auto first = t.engine.createObject("First");
  hd::ObjectRef stale = first;
  t.engine.destroyImmediate(first);
  auto second = t.engine.createObject("Second");
  EXPECT_EQ(second.id().index, stale.id().index);
  EXPECT_FALSE(stale);
  EXPECT_TRUE(second);
}

}  // namespace
