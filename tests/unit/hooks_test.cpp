/*
 * Checks which hooks the engine runs on components, in what order and how often, from creation and
 * activation through start and every-frame to deactivation. Probes write each hook they get into
 * one journal as "name.hook", so a single list shows how several objects interleave. Creation and
 * activation happen during a scene load or at once when an object is activated or a component
 * added, while start and every-frame hooks wait for the engine to run frames. Several tests clear
 * the journal after set-up so that it holds just the step being checked; errors are read from the
 * log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine_fixture.h"

using hdtest::Probe;
using hdtest::TestEngine;
using testing::ElementsAre;

namespace {

// Root A (probes a1, a2) with child B (probe b), and root C (probe c).
void buildABC(TestEngine& t, hd::SceneBuild& b) {
  // Creation order matters here, because the expected journals list A's two probes in the order
  // they were added, then its child, then the next root.
  auto& a = b.create("A");
  t.probe(b, a, "a1");
  t.probe(b, a, "a2");
  auto& child = b.create("B", &a);
  t.probe(b, child, "b");
  auto& c = b.create("C");
  t.probe(b, c, "c");
}

TEST(Hooks, LoadPassRunsEveryCreationThenEveryActivationDepthFirst) {
  TestEngine t;
  t.scenes->add("S", [&](hd::SceneBuild& b) { buildABC(t, b); });
  ASSERT_TRUE(t.engine.scenes().loadNow("S"));
  // Every creation comes before the first activation, so an activation hook can count on all the
  // other active objects of the scene having been created.
  EXPECT_THAT(t.journal, ElementsAre("a1.create", "a2.create", "b.create", "c.create", "a1.activate", "a2.activate",
                                     "b.activate", "c.activate"));
  t.journal.clear();
  t.frames(2);
  // Start runs once for all components before the first every-frame hook; the second frame has no
  // starts.
  EXPECT_THAT(t.journal, ElementsAre("a1.start", "a2.start", "b.start", "c.start", "a1.frame", "a2.frame", "b.frame",
                                     "c.frame", "a1.frame", "a2.frame", "b.frame", "c.frame"));
}

TEST(Hooks, InactiveObjectsGetNoHooksUntilActivated) {
  TestEngine t;
  hd::SceneObject* hidden = nullptr;
  t.scenes->add("S", [&](hd::SceneBuild& b) {
    auto& a = b.create("A");
    t.probe(b, a, "a");
    hidden = &b.create("Hidden");
    // Switched off while the scene is still being built, so the load pass finds it inactive and
    // passes over it.
    hidden->setActive(false);
    t.probe(b, *hidden, "h");
  });
  t.engine.scenes().loadNow("S");
  t.frames(1);
  EXPECT_THAT(t.journal, ElementsAre("a.create", "a.activate", "a.start", "a.frame"));
  t.journal.clear();
  hidden->setActive(true);
  EXPECT_THAT(t.journal, ElementsAre("h.create", "h.activate"));
  hidden->setActive(false);
  hidden->setActive(true);
  // Creation happens on the first activation and is not repeated; switching off and on again adds
  // only the deactivate and activate pair.
  EXPECT_THAT(t.journal, ElementsAre("h.create", "h.activate", "h.deactivate", "h.activate"));
}

TEST(Hooks, BeforeFirstFrameRunsOnceAndBeforeTheFirstFrameHookForMidFrameActivation) {
  TestEngine t;
  auto host = t.engine.createObject("Host");
  auto late = t.engine.createObject("Late");
  // Inactive before its probe is added, so adding the probe runs no hooks yet.
  late->setActive(false);
  t.probe(*late, "late");
  auto early = t.engine.createObject("Early");
  early->setActive(false);
  t.probe(*early, "early");
  int frame = 0;
  auto p = t.probe(*host, "host");
  p->onFrameFn = [&](Probe&) {
    // Activated during the every-frame pass: start comes at step 2 of the next frame.
    if (++frame == 1) late->setActive(true);
  };
  // Activated by an input (step 4): start at step 5, then its first every-frame hook in the same frame.
  t.engine.queueInput([&] { early->setActive(true); });
  t.journal.clear();
  t.frames(1);
  // The host activates "late" within its own frame hook. It is created and activated on the spot
  // but gets no frame hook in this pass, since it has not started; "early" came in through the
  // input step and has.
  EXPECT_THAT(t.journal, ElementsAre("host.start", "early.create", "early.activate", "early.start", "host.frame",
                                     "late.create", "late.activate", "early.frame"));
  t.journal.clear();
  t.frames(1);
  // Frame hooks follow the order in which the objects were created, not the order of activation:
  // "late" comes before "early" though it was activated after it.
  EXPECT_THAT(t.journal, ElementsAre("late.start", "host.frame", "late.frame", "early.frame"));
  t.journal.clear();
  late->setActive(false);
  late->setActive(true);
  t.frames(1);
  // Activating again gives no second start, so the frame hook follows directly.
  EXPECT_THAT(t.journal, ElementsAre("late.deactivate", "late.activate", "host.frame", "late.frame", "early.frame"));
}

TEST(Hooks, DisabledComponentsGetNoFrameHooksAndStartWhenEnabled) {
  TestEngine t;
  auto o = t.engine.createObject("O");
  auto p = t.probe(*o, "p");
  // The object is active, so the probe has already been created and activated; disabling it holds
  // back start as well as the frame hooks.
  p->setEnabled(false);
  t.journal.clear();
  t.frames(2);
  EXPECT_TRUE(t.journal.empty());
  p->setEnabled(true);
  t.frames(1);
  EXPECT_THAT(t.journal, ElementsAre("p.start", "p.frame"));
}

TEST(Hooks, DeactivationSetsTheSubtreeInactiveBeforeAnyHook) {
  TestEngine t;
  auto root = t.engine.createObject("Root");
  auto child = t.engine.createObject("Child", root.get());
  // Starts as true so that the check below also fails if the root's hook never runs.
  bool childActiveSeenByRoot = true;
  auto rp = t.probe(*root, "root");
  t.probe(*child, "child");
  rp->onDeactivateFn = [&](Probe&) { childActiveSeenByRoot = child->activeInHierarchy(); };
  t.journal.clear();
  root->setActive(false);
  EXPECT_FALSE(childActiveSeenByRoot);
  EXPECT_THAT(t.journal, ElementsAre("root.deactivate", "child.deactivate"));
  // Only the root's own flag was changed. The child keeps its own and is inactive through its
  // parent, so it would come back along with the root.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST(Hooks, ObjectDestroyedDuringTheCreationPassGetsNoFurtherHooks) {
  TestEngine t;
  hd::SceneObject* victim = nullptr;
  t.scenes->add("S", [&](hd::SceneBuild& b) {
    auto& a = b.create("A");
    auto& killer = t.probe(b, a, "killer");
    victim = &b.create("V");
    t.probe(b, *victim, "victim");
    // The killer comes first in the creation pass, so the victim is gone before its turn and gets
    // neither creation nor activation.
    killer.onCreateFn = [&](Probe& self) { self.engine().destroyImmediate(victim->ref()); };
  });
  t.engine.scenes().loadNow("S");
  EXPECT_THAT(t.journal, ElementsAre("killer.create", "killer.activate"));
}

TEST(Hooks, AnExceptionEndsOnlyThatHookWithOneErrorLine) {
  TestEngine t;
  auto o = t.engine.createObject("O");
  auto bad = t.probe(*o, "bad");
  t.probe(*o, "good");
  bad->onFrameFn = [](Probe&) { throw std::runtime_error("boom"); };
  t.journal.clear();
  t.frames(1);
  // The journal has "bad.frame" because the probe writes its line before calling the function that
  // throws. "good" comes after it on the same object and still runs.
  EXPECT_THAT(t.journal, ElementsAre("bad.start", "good.start", "bad.frame", "good.frame"));
  EXPECT_THAT(t.lines(), ElementsAre("F1 E Probe.onFrame: boom"));
}

// Tells when its storage is freed.
class FreedFlag : public hd::Component {
 public:
  // The flag belongs to the test, since a field of the component could not be read once its
  // storage is gone.
  explicit FreedFlag(bool* freed) : freed_(freed) {}
  ~FreedFlag() override { *freed_ = true; }

 private:
  bool* freed_;
};

// Work that no component owns (notifications posted without an owner, queued input) is guarded like a
// hook: a throw is one error line, the rest of the frame runs, and no hook is left counted as running,
// so an immediate destruction afterwards still frees its storage at once.
TEST(Hooks, AThrowFromWorkNoComponentOwnsIsOneErrorLineAndTheFrameGoesOn) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*queue)(hd::Engine&, std::function<void()>);
    const char* line;
  };
  const Case cases[] = {
      {"posted", [](hd::Engine& e, std::function<void()> fn) { e.post(nullptr, std::move(fn)); },
       "F1 E Engine.notification: boom"},
      {"input", [](hd::Engine& e, std::function<void()> fn) { e.queueInput(std::move(fn)); }, "F1 E Engine.input: boom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    auto o = t.engine.createObject("O");
    t.probe(*o, "p");
    bool nextRan = false;
    // The throwing work is queued first, so the second piece shows that the rest of the queue
    // still runs.
    c.queue(t.engine, [] { throw std::runtime_error("boom"); });
    c.queue(t.engine, [&] { nextRan = true; });
    t.journal.clear();
    EXPECT_NO_THROW(t.frames(1));
    EXPECT_TRUE(nextRan);
    EXPECT_THAT(t.journal, ElementsAre("p.start", "p.frame"));
    EXPECT_THAT(t.lines(), ElementsAre(c.line));

    bool freed = false;
    auto victim = t.engine.createObject("Victim");
    victim->addComponent<FreedFlag>(&freed);
    t.engine.destroyImmediate(victim);
    EXPECT_TRUE(freed);
  }
}

TEST(Hooks, CallingThroughAMissingReferenceIsReportedNotUndefined) {
  TestEngine t;
  auto o = t.engine.createObject("O");
  auto gone = t.engine.createObject("Gone");
  hd::ObjectRef stale = gone;
  t.engine.destroyImmediate(gone);
  auto p = t.probe(*o, "p");
  // The handle still names the destroyed object. Calling through it throws, and the guard around
  // the hook turns that into one error line.
  p->onFrameFn = [&](Probe&) { stale->setActive(true); };
  t.frames(1);
  // Stops the test here if there is no line, because the next check reads the first one.
  ASSERT_EQ(t.lines().size(), 1u);
  EXPECT_THAT(t.lines()[0], testing::StartsWith("F1 E Probe.onFrame: the scene object"));
}

TEST(Hooks, ComponentsAddedToAnActiveObjectGetCreationAndActivationAtOnce) {
  TestEngine t;
  auto o = t.engine.createObject("O");
  t.probe(*o, "added");
  // No frame has run, so both hooks came from adding the component itself, and start is still to
  // come.
  EXPECT_THAT(t.journal, ElementsAre("added.create", "added.activate"));
}

}  // namespace
