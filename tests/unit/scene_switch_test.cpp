/*
 * Exercises scene loading through a test engine stepped frame by frame: immediate, deferred,
 * staged asynchronous and threaded loads, and what they do to running objects. Two small scenes
 * carry probes that write their lifecycle hooks to a journal, so a test can compare the exact
 * order of a switch. loadNow sets up the starting scene at once, while the other requests take
 * effect as frames(n) runs, so the number of frames between a request and an expectation is part
 * of what is checked. Failed requests are judged by the log, the operation's progress and done
 * flag, and the scene still active.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine_fixture.h"

using hdtest::Probe;
using hdtest::TestEngine;
using testing::ElementsAre;

namespace {

class Counter : public hd::Component {
 public:
  int ticks = 0;
  hd::Sequence tick() {
    for (;;) {
      // Waiting comes before counting, so starting the sequence adds nothing and three frames
      // after the start give ticks == 3.
      co_await hd::nextFrame();
      ++ticks;
    }
  }
};

struct Scenes : TestEngine {
  Scenes() {
    // The builders capture this and run again on each load, so the fixture must stay in place
    // while its engine can still load; a copy's builders would point at the source.
    scenes->add("One", [this](hd::SceneBuild& b) { probe(b, b.create("OneRoot"), "one"); });
    scenes->add("Two", [this](hd::SceneBuild& b) {
      auto& root = b.create("TwoRoot");
      probe(b, root, "two");
      probe(b, b.create("TwoChild", &root), "twoChild");
    });
  }
};

TEST(Scenes, SwitchDestroysTheOldSceneThenBuildsAndActivatesTheNewOne) {
  Scenes t;
  t.engine.scenes().loadNow("One");
  auto kept = t.engine.createObject("Kept");
  t.probe(*kept, "kept");
  t.engine.keepAcrossLoads(kept);
  t.frames(1);
  // Drops the hooks recorded during set-up. ElementsAre matches the whole journal, so leftovers
  // would break the expected list.
  t.journal.clear();
  t.engine.scenes().loadScene("Two");
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "One");
  t.frames(1);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Two");
  // The switch happens at the end of the frame: the old scene had its every-frame hooks first.
  EXPECT_THAT(t.journal, ElementsAre("one.frame", "kept.frame", "one.deactivate", "one.destroy", "two.create",
                                     "twoChild.create", "two.activate", "twoChild.activate"));
  EXPECT_FALSE(t.engine.find("OneRoot"));
  EXPECT_TRUE(t.engine.find("TwoRoot/TwoChild"));
  // Kept objects come after the loaded scene in every search.
  auto order = t.engine.order();
  // The three are TwoRoot, TwoChild and Kept. This must stop the test on a mismatch, since back()
  // on an empty list is undefined.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.back()->name(), "Kept");
}

TEST(Scenes, KeptObjectsAndTheirSequencesSurviveALoad) {
  Scenes t;
  t.engine.scenes().loadNow("One");
  auto kept = t.engine.createObject("Kept");
  auto c = kept->addComponent<Counter>();
  t.engine.keepAcrossLoads(kept);
  // The expected count of 3 spans the switch: the scene changes at the end of the first frame, and
  // two more ticks must follow.
  c->startSequence(c->tick());
  t.engine.scenes().loadScene("Two");
  t.frames(3);
  EXPECT_EQ(c->ticks, 3);
  EXPECT_TRUE(kept);
}

TEST(Scenes, OnlyRootObjectsCanBeKept) {
  Scenes t;
  auto root = t.engine.createObject("Root");
  auto child = t.engine.createObject("Child", root.get());
  // The child is refused with a warning, so the load below destroys it.
  t.engine.keepAcrossLoads(child);
  t.engine.scenes().loadNow("One");
  EXPECT_FALSE(child);
  EXPECT_THAT(t.lines(), ElementsAre("F0 W keepAcrossLoads: 'Root/Child' is not a root object; only root objects are kept"));
}

TEST(Scenes, AsyncLoadReportsOneStagePerFrameThenDoneThenSwitches) {
  Scenes t;
  t.engine.scenes().loadNow("One");
  t.frames(1);
  std::shared_ptr<const hd::AsyncLoad> op;
  std::vector<std::string> seen;
  auto watcher = t.engine.createObject("Watcher");
  t.engine.keepAcrossLoads(watcher);
  auto p = t.probe(*watcher, "watcher");
  // The hook runs before the frame's loading work, so a stage shows one frame later: requested in
  // 2, 0.25 in 3, 1 in 6, done in 7, new scene in 8.
  p->onFrameFn = [&](Probe& self) {
    if (!op) op = self.engine().scenes().loadSceneAsync("Two");  // requested in frame S = 2
    seen.push_back(fmt::format("{}:{}:{}:{}", self.engine().time().frame, op->progress(), op->isDone(),
                               self.engine().scenes().activeSceneName()));
  };
  t.frames(8);
  EXPECT_THAT(seen, ElementsAre("2:0:false:One", "3:0.25:false:One", "4:0.5:false:One", "5:0.75:false:One",
                                "6:1:false:One", "7:1:true:One", "8:1:true:Two", "9:1:true:Two"));
}

TEST(Scenes, ANewRequestReplacesThePendingOne) {
  Scenes t;
  t.engine.scenes().loadNow("One");
  auto first = t.engine.scenes().loadSceneAsync("Two");
  t.frames(2);
  t.engine.scenes().loadScene("One");
  // Six frames are enough for the first load to have finished, so a progress stuck at 0.5 shows it
  // was dropped.
  t.frames(6);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "One");
  EXPECT_FLOAT_EQ(first->progress(), 0.5f);
  EXPECT_FALSE(first->isDone());
}

TEST(Scenes, RequestingTheLoadedSceneReloadsIt) {
  Scenes t;
  t.engine.scenes().loadNow("One");
  auto before = t.engine.find("OneRoot");
  t.engine.scenes().loadScene("One");
  t.frames(1);
  EXPECT_FALSE(before);
  EXPECT_TRUE(t.engine.find("OneRoot"));
}

TEST(Scenes, UnknownScenesAreLoggedAndTheRunningSceneStays) {
  Scenes t;
  t.engine.scenes().loadNow("One");
  t.engine.scenes().loadScene("Nowhere");
  auto op = t.engine.scenes().loadSceneAsync("Nowhere");
  EXPECT_FALSE(op->isDone());
  t.frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);
  t.frames(2);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "One");
  EXPECT_TRUE(t.engine.find("OneRoot"));
  EXPECT_THAT(t.lines(),
              ElementsAre("F0 E Scene 'Nowhere' couldn't be loaded: no scene of that name is in the build",
                          "F0 E Scene 'Nowhere' couldn't be loaded: no scene of that name is in the build"));
  // Comes after the log comparison, so any line this call logs isn't counted there.
  EXPECT_FALSE(t.engine.scenes().loadNow("Nowhere"));
}

// A job that fails at its parse stage.
class FailingProvider : public hd::SceneProvider {
 public:
  std::unique_ptr<hd::SceneLoadJob> makeJob(const std::string& name) override {
    // Null means this provider has no such scene, which leaves "One" to the fixture's own scenes.
    if (name != "Broken") return nullptr;
    struct Job : hd::SceneLoadJob {
      bool readFiles(std::string&) override { return true; }
      bool parse(std::string& error) override {
        error = "scenes/broken.json: line 3: unexpected '}'";
        return false;
      }
      bool build(hd::SceneBuild&, std::string&) override { return true; }
    };
    return std::make_unique<Job>();
  }
};

TEST(Scenes, AFailedAsyncLoadKeepsItsProgressAndBecomesDoneWithoutSwitching) {
  Scenes t;
  t.engine.scenes().addProvider(std::make_shared<FailingProvider>());
  t.engine.scenes().loadNow("One");
  auto op = t.engine.scenes().loadSceneAsync("Broken");
  t.frames(1);  // stage 1 done
  EXPECT_FLOAT_EQ(op->progress(), 0.25f);
  t.frames(1);  // stage 2 fails
  EXPECT_FALSE(op->isDone());
  t.frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.25f);
  t.frames(3);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "One");
  EXPECT_THAT(t.lines(),
              ElementsAre("F2 E Scene 'Broken' couldn't be loaded: scenes/broken.json: line 3: unexpected '}'"));
}

TEST(Scenes, ThreadedLoadsNeverLoseProgressAndSwitchAfterDone) {
  Scenes t;
  t.engine.scenes().setLoadMode(hd::LoadMode::Threaded);
  t.engine.scenes().loadNow("One");
  auto op = t.engine.scenes().loadSceneAsync("Two");
  float last = 0.0f;
  bool doneSeenBeforeSwitch = false;
  // The worker's timing isn't fixed, so the loop runs until the switch; the cap makes a load that
  // never ends fail instead of hanging.
  for (int i = 0; i < 10000 && t.engine.scenes().activeSceneName() == "One"; ++i) {
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    // The loop condition has just seen "One" still active, so a done flag here was visible before
    // the switch.
    if (op->isDone()) doneSeenBeforeSwitch = true;
    t.frames(1);
    std::this_thread::yield();
  }
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Two");
  EXPECT_TRUE(doneSeenBeforeSwitch);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

}  // namespace
