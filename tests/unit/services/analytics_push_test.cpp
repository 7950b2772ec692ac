// FireBaseHandler and FirebaseNotifications on the stand-ins: each dependency status and its lines,
// the continuation's frame and thread, the event names byte for byte as the analytics store keeps
// them, the kept instance, the push topic, token and message lines, handlers gone with their owner,
// and the push spool folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../temp_dir.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/packages/analytics_client.h"
#include "platform/packages/dependency_check.h"
#include "platform/packages/push_client.h"
#include "services/ads_manager.h"
#include "services/fire_base_handler.h"
#include "services/firebase_notifications.h"

namespace {

using game::FireBaseHandler;
using game::FirebaseNotifications;
using hd::DependencyStatus;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the analytics handler and the push behaviour in an engine with a simulated dependency
// check, an analytics client and a local push client, and reads the results from the log, the
// client's events and the push topics. Both behaviours start the check in the first frame and act
// on its answer in the second, so most tests run two frames before checking. The answer decides
// whether collection is switched on or the push topic is subscribed. Log lines can be read by
// level or with their frame number, which lets the tests pin down timing as well as text.
constexpr double kFrame = 1.0 / 60.0;

struct Services : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  // These three point into systems the engine owns; they are used to set up and inspect the
  // systems and must not be deleted here.
  hd::SimulatedDependencyCheck* check = nullptr;
  hd::SqliteAnalyticsClient* analytics = nullptr;
  hd::LocalPushClient* push = nullptr;

  Services() {
    game::registerGameTypes();
    // Clears the kept handler of an earlier test, which would otherwise make the first handler
    // here look like a duplicate.
    game::resetGameStatics();
    engine.log().addSink(log);
    check = static_cast<hd::SimulatedDependencyCheck*>(
        &engine.addSystem(std::make_unique<hd::SimulatedDependencyCheck>(engine, DependencyStatus::Available)));
    analytics = static_cast<hd::SqliteAnalyticsClient*>(&engine.addSystem(std::make_unique<hd::SqliteAnalyticsClient>(engine, "")));
    push = static_cast<hd::LocalPushClient*>(&engine.addSystem(std::make_unique<hd::LocalPushClient>(engine, std::filesystem::path())));
  }
  // Adds the behaviour to a fresh active object. The returned reference is empty if the behaviour
  // removed itself as a duplicate.
  template <class T>
  hd::Ref<T> add(const char* name) {
    return engine.createObject(name)->addComponent<T>();
  }
  std::vector<std::string> lines(hd::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : log->lines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> framed() const {
    std::vector<std::string> out;
    // Frames count from 1, so a line written during the second runFrame starts with "F2 ".
    for (auto& l : log->lines()) out.push_back("F" + std::to_string(l.frame) + " " + l.text);
    return out;
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const hd::AnalyticsEvent& e : analytics->events()) out.push_back(e.name);
    return out;
  }
};

TEST_F(Services, EachDependencyStatusDecidesWhetherCollectionIsSwitchedOn) {
  for (int s = 0; s < 8; ++s) {
    const auto status = static_cast<DependencyStatus>(s);
    SCOPED_TRACE(std::string(hd::dependencyStatusName(status)));
    game::resetGameStatics();
    log->clear();
    analytics->setAnalyticsCollectionEnabled(false);  // the client's default, as the game sees it
    // Sixty seconds differs from the thirty minutes the handler sets, so finding it unchanged
    // shows that a failed check left the session timeout alone.
    analytics->setSessionTimeoutDuration(std::chrono::seconds(60));
    // Set before the first frame, because the check starts there and would otherwise answer with
    // the previous round's status.
    check->setStatus(status);
    hd::Ref<FireBaseHandler> h = add<FireBaseHandler>("FireBase");
    engine.runFrame(kFrame);  // onStart starts the check
    engine.runFrame(kFrame);  // the continuation runs after step 9 of the next frame
    if (status == DependencyStatus::Available) {
      EXPECT_THAT(lines(hd::LogLevel::Info), ElementsAre("Enabling data collection."));
      EXPECT_TRUE(analytics->collectionEnabled());
      EXPECT_EQ(analytics->sessionTimeout(), std::chrono::minutes(30));
    } else {
      EXPECT_THAT(lines(hd::LogLevel::Error),
                  ElementsAre("Could not resolve all Firebase dependencies: " + std::string(hd::dependencyStatusName(status))));
      EXPECT_FALSE(analytics->collectionEnabled());
      EXPECT_EQ(analytics->sessionTimeout(), std::chrono::seconds(60));
    }
    // Removes the kept handler so that the next status gets a handler of its own and not a
    // duplicate that goes away.
    engine.destroyImmediate(h->objectRef());
  }
}

TEST_F(Services, TheContinuationRunsOnAWorkerAfterTheNextFramesStepNine) {
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ran;
  // Stays -1 if the continuation never ran, which the frame check below then reports.
  int64_t frame = -1;
  hd::Ref<FireBaseHandler> h = add<FireBaseHandler>("FireBase");
  engine.runFrame(kFrame);  // F1: its onStart starts the check
  EXPECT_THAT(framed(), IsEmpty()) << "never in the frame it was started";
  // A second check, owned by the same behaviour and started between frames 1 and 2, so it is due
  // in frame 2 like the handler's own. Its lambda writes to locals that are read without a lock
  // right after runFrame, so the continuation must have finished when that call returns.
  check->checkAndFixAsync(*h, [&](DependencyStatus) {
    ran = std::this_thread::get_id();
    frame = engine.time().frame;
  });
  engine.runFrame(kFrame);
  EXPECT_EQ(frame, 2);
  EXPECT_NE(ran, main);
  EXPECT_THAT(framed(), Contains("F2 Enabling data collection."));
}

TEST_F(Services, ADestroyedBehavioursContinuationDoesNotRun) {
  hd::Ref<FireBaseHandler> h = add<FireBaseHandler>("FireBase");
  engine.runFrame(kFrame);
  engine.destroy(h->objectRef());  // deferred: gone at step 9, before the worker's turn
  engine.runFrame(kFrame);
  // One frame more than a live handler needs, so a continuation that was merely late would show up
  // too.
  engine.runFrame(kFrame);
  EXPECT_THAT(lines(hd::LogLevel::Info), IsEmpty());
}

TEST_F(Services, EventNamesAreSentExactlyAsWrittenBeforeAndAfterTheCheck) {
  hd::Ref<FireBaseHandler> h = add<FireBaseHandler>("FireBase");
  h->LevelStart(0);  // before the check has even started
  engine.runFrame(kFrame);
  engine.runFrame(kFrame);
  h->LevelFailAnalytics(4);
  h->LevelWinAnalytics(12);
  h->modeselectionAnalytics(2);
  h->Onpausepressed(3);
  h->BackToHomeAnalytics(1);
  h->GameStartAnalytics();
  // The space after the underscore, the spelling "mode_slected_" and the missing "level_" in the
  // mode event are part of the stored names; tidying them would start new events in the store.
  EXPECT_THAT(events(), ElementsAre("levelstart_ level_0", "levelfail_ level_4", "levelwin_ level_12", "mode_slected_ 2",
                                    "pausepressed_ level_3", "back_home_ level_1", "game_started"));
  // Log text and event name are separate: level 4 is logged as "levelfail__level_4" but stored as
  // "levelfail_ level_4". The mode, pause and home events write no line.
  EXPECT_THAT(lines(hd::LogLevel::Info), ElementsAre("levelstart_ level_0", "Enabling data collection.", "levelfail__level_4",
                                                     "levelwin_ level_12", "game_started"));
  analytics->setAnalyticsCollectionEnabled(false);
  h->LevelStart(5);
  EXPECT_EQ(events().size(), 7u) << "dropped while collection is off";
}

TEST_F(Services, ASecondHandlerRemovesItselfAndStartsNoSecondCheck) {
  hd::Ref<FireBaseHandler> first = add<FireBaseHandler>("FireBase");
  hd::Ref<FireBaseHandler> second = add<FireBaseHandler>("FireBaseCopy");
  EXPECT_FALSE(second);
  EXPECT_EQ(FireBaseHandler::fbaseInstance, first);
  engine.runFrame(kFrame);
  engine.runFrame(kFrame);
  // A single line after two frames shows that one check ran; a second would have written the line
  // twice.
  EXPECT_THAT(lines(hd::LogLevel::Info), ElementsAre("Enabling data collection."));
}

TEST_F(Services, AnEngineWithoutTheCheckIsOneErrorAndEventsStillGo) {
  // A separate engine, since the fixture's own already has the check. It gets just the analytics
  // client, so the failure can come from the missing check alone.
  hd::Engine bare;
  auto sink = std::make_shared<hd::MemoryLogSink>();
  bare.log().addSink(sink);
  auto* client = static_cast<hd::SqliteAnalyticsClient*>(&bare.addSystem(std::make_unique<hd::SqliteAnalyticsClient>(bare, "")));
  hd::Ref<FireBaseHandler> h = bare.createObject("FireBase")->addComponent<FireBaseHandler>();
  bare.runFrame(kFrame);
  // The second frame shows that the error is written once and not repeated.
  bare.runFrame(kFrame);
  ASSERT_EQ(sink->lines().size(), 1u);
  EXPECT_EQ(sink->lines()[0].text,
            "The Firebase dependency check could not be started: this engine has no services dependency check");
  h->LevelStart(2);
  EXPECT_EQ(client->events().size(), 1u);
}

TEST_F(Services, PushSubscribesBeforeItsHandlersAndLogsTokenAndMessages) {
  hd::Ref<FirebaseNotifications> n = add<FirebaseNotifications>("Push");
  engine.runFrame(kFrame);
  engine.runFrame(kFrame);
  EXPECT_THAT(push->topics(), ElementsAre("DailyNotifications"));
  push->receive("/topics/DailyNotifications");
  engine.runFrame(kFrame);
  // The subscription is reported in frame 2. The token follows in frame 3, ahead of the message
  // that was received between the two frames.
  EXPECT_THAT(framed(), ElementsAre("F2 Firebase messaging Events are subscribed !",
                                    "F3 Received a registration token for push messages",
                                    "F3 Received a new message from : /topics/DailyNotifications"));
  // Gone with its owner: a message after the behaviour is destroyed reaches no one.
  engine.destroyImmediate(n->objectRef());
  push->receive("someone");
  engine.runFrame(kFrame);
  EXPECT_EQ(log->lines().size(), 3u);
}

TEST_F(Services, PushWithoutTheServicesSubscribesNothing) {
  check->setStatus(DependencyStatus::UnavailableMissing);
  add<FirebaseNotifications>("Push");
  engine.runFrame(kFrame);
  engine.runFrame(kFrame);
  // No handlers were attached after the failed check, so this message must add no line to the one
  // error.
  push->receive("someone");
  engine.runFrame(kFrame);
  EXPECT_THAT(push->topics(), IsEmpty());
  EXPECT_THAT(framed(), ElementsAre("F2 Could not resolve all Firebase dependencies: UnavailableMissing"));
}

TEST(PushSpool, MessageFilesAreDeliveredAndRemovedAndBadOnesMovedAside) {
  // Declared before the engine and so destroyed after it: the folder still exists while the push
  // client shuts down.
  hd::test::TempDir dir;
  hd::Engine engine;
  auto sink = std::make_shared<hd::MemoryLogSink>();
  engine.log().addSink(sink);
  game::registerGameTypes();
  game::resetGameStatics();
  engine.addSystem(std::make_unique<hd::SimulatedDependencyCheck>(engine, DependencyStatus::Available));
  engine.addSystem(std::make_unique<hd::LocalPushClient>(engine, dir.path()));
  engine.createObject("Push")->addComponent<FirebaseNotifications>();
  engine.runFrame(kFrame);
  // The second frame attaches the message handlers; the files are written after it so that the
  // delivery finds a listener.
  engine.runFrame(kFrame);
  std::ofstream(dir.path() / "a.json") << R"({"from": "/topics/DailyNotifications"})";
  // Valid JSON without "from", so it cannot be delivered and must be renamed to b.json.bad.
  std::ofstream(dir.path() / "b.json") << R"({"sender": 3})";
  // The content would be a valid message; the extension alone keeps it from being read or moved.
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // next frame.
  std::ofstream(dir.path() / "c.tmp") << R"({"from": "half written"})";
  // Seventy frames of 1/60 s make about 1.17 s, enough to pass at least one read of the folder.
  for (int i = 0; i < 70; ++i) engine.runFrame(kFrame);  // the folder is read once a second
  std::vector<std::string> texts;
  for (auto& l : sink->lines()) texts.push_back(l.text);
  EXPECT_THAT(texts, Contains("Received a new message from : /topics/DailyNotifications"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "b.json.bad"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "c.tmp"));
  // Exactly one "push: " line is allowed: the bad file is reported once, and neither the good file
  // nor the .tmp file adds another.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("push: "); }), 1);
}

}  // namespace
