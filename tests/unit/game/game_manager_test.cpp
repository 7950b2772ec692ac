// GameManager and DataHolder beyond what the level flow scripts show: switching characters and
// vehicles on objects built in code, the manager's start-up settings, the interface sound of each
// control, where Home and Next lead, the load's progress lines at time scale 0, the coin and unlock
// operations, and statics reset per launch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "core/data_holder.h"
#include "core/game_manager.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "core/level_handler.h"
#include "core/timer.h"
#include "frontend/sounds_controller.h"
#include "platform/audio/audio_silent_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/packages/hud_navigation.h"
#include "platform/view/camera.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scene_loader.h"
#include "platform/core/standard_systems.h"
#include "platform/core/transform.h"

namespace {

using game::DataHolder;
using game::GameManager;
using game::SoundsController;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

// Copies the lines' texts in logged order, so a test can compare the order and ask for the latest
// line with back().
std::vector<std::string> texts(const hd::MemoryLogSink& sink) {
  std::vector<std::string> out;
  for (auto& l : sink.lines()) out.push_back(l.text);
  return out;
}

// Matches a plain, case-sensitive substring and keeps repeats, so ElementsAre on the result checks
// how often a line was written as well as what it says. The part has to be chosen so that no
// unrelated line holds it.
std::vector<std::string> linesWith(const hd::MemoryLogSink& sink, const std::string& part) {
  std::vector<std::string> out;
  for (auto& t : texts(sink))
    if (t.find(part) != std::string::npos) out.push_back(t);
  return out;
}

// A manager on objects made in code: the three humans in one container, the dog in another, the two
// vehicles in a third, and three HUD canvas groups.
struct Switching : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  hd::Ref<GameManager> gm;
  hd::ObjectRef invector, mom, dad, sitter, dogStuff, dog, rccStuff, car, ambulance, garage, spawn;

  // The statics are reset first because GameManager::Instance outlives an engine and could still
  // refer to an earlier test's manager. PauseScreen, the canvases and the sound service stay unset
  // here, which the test of skipped references relies on.
  Switching() {
    game::resetGameStatics();
    engine.log().addSink(log);
    invector = off("InvectorStuff");
    mom = off("Mom", invector);
    dad = off("Dad", invector);
    sitter = off("BabySitter", invector);
    dogStuff = off("DogStuff");
    dog = off("Dog", dogStuff);
    // An active parent above the vehicles' container lets a test take the container out of the
    // hierarchy without touching its own flag.
    garage = engine.createObject("Garage");
    rccStuff = off("RCCStuff", garage);
    car = off("Car", rccStuff);
    ambulance = off("Ambulance", rccStuff);
    // A spawn point under a moved and turned parent: the world values count.
    hd::ObjectRef street = engine.createObject("Street");
    // The street's 90 degree turn about y takes the spawn point's local (0, 0, 2) to (2, 0, 0), so
    // its world place is (12, 0, 0) and its world yaw is 90 + 45 = 135 degrees.
    street->transform().setLocalPosition({10, 0, 0});
    street->transform().setLocalEulerAngles({0, 90, 0});
    spawn = engine.createObject("Spawn", street.get());
    spawn->transform().setLocalPosition({0, 0, 2});
    spawn->transform().setLocalEulerAngles({0, 45, 0});

    gm = engine.createObject("Manager")->addComponent<GameManager>();
    gm->InvectorStuff = invector;
    gm->MomController = mom;
    gm->DadController = dad;
    gm->BabySitterController = sitter;
    gm->DogStuff = dogStuff;
    gm->DogController = dog;
    gm->RCCStuff = rccStuff;
    gm->RccCar = car;
    gm->RccAmbulence = ambulance;
  }
  // Runs before the members are destroyed, so the statics let go of the manager while its engine
  // still exists.
  ~Switching() override { game::resetGameStatics(); }

  // Switches off the object's own flag, also below a parent that is off already. A character
  // therefore shows only once both it and its container have been switched on.
  hd::ObjectRef off(const char* name, hd::ObjectRef parent = {}) {
    hd::ObjectRef o = engine.createObject(name, parent.get());
    o->setActive(false);
    return o;
  }
  static bool on(const hd::ObjectRef& o) { return o->activeInHierarchy(); }
};

TEST_F(Switching, ACharacterIsPlacedAtTheWorldPlaceOfItsSpawnPoint) {
  gm->ActivateInvectorMomPlayer(spawn);
  EXPECT_TRUE(on(invector));
  EXPECT_TRUE(on(mom));
  const glm::vec3 at = mom->transform().position();
  EXPECT_NEAR(at.x, 12.0f, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  const glm::quat want = spawn->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(mom->transform().rotation(), want)), 1.0f, 1e-5f);
}

// Clearing the stage is the caller's part: without HideAllPlayers before an activation, the
// earlier character stays beside the new one.
TEST_F(Switching, ActivationsSwitchNothingOff) {
  gm->ActivateInvectorBabySitterPlayer(spawn);
  gm->ActivateInvectorMomPlayer(spawn);
  EXPECT_TRUE(on(sitter));
  EXPECT_TRUE(on(mom));
  gm->ActivateRCC_CarPlayer(spawn);
  gm->ActivateRCC_Ambulance(spawn);
  EXPECT_TRUE(on(car));
  EXPECT_TRUE(on(ambulance));
  EXPECT_TRUE(on(mom));
}

TEST_F(Switching, TheHudMeasuresFromTheCharacterSwitchedOnAndViewsThroughItsCamera) {
  auto nav = engine.createObject("HudNavigation")->addComponent<hd::HudNavigation>();
  auto momCamera = engine.createObject("Camera", mom.get())->addComponent<hd::Camera>();
  auto sitterCamera = engine.createObject("Camera", sitter.get())->addComponent<hd::Camera>();
  // The HUD starts on Mom and her camera, so an activation that failed to hand over would show up
  // below.
  nav->changePlayerController(mom);
  nav->changePlayerCamera(momCamera);

  gm->ActivateInvectorBabySitterPlayer(spawn);
  EXPECT_EQ(nav->playerController.get(), sitter.get());
  EXPECT_EQ(nav->playerCamera.get(), sitterCamera.get());
  // The dog has no camera of its own here: the distances are its, the view stays.
  gm->ActivateDogPlayer(spawn);
  EXPECT_EQ(nav->playerController.get(), dog.get());
  EXPECT_EQ(nav->playerCamera.get(), sitterCamera.get());
  // The vehicles are the car manager's to hand over.
  gm->ActivateRCC_Ambulance(spawn);
  EXPECT_EQ(nav->playerController.get(), dog.get());
}

TEST_F(Switching, HidingAllThenTheDogShowsOnlyTheDog) {
  gm->ActivateInvectorMomPlayer(spawn);
  gm->ActivateInvectorDadPlayer(spawn);
  gm->ActivateRCC_CarPlayer(spawn);
  gm->HideAllPlayers();
  gm->ActivateDogPlayer(spawn);
  EXPECT_TRUE(on(dogStuff));
  EXPECT_TRUE(on(dog));
  // The own flag is checked because activeInHierarchy is false below a hidden container even when
  // the child's flag is still on, and such a child would reappear as soon as its container is
  // shown.
  for (const hd::ObjectRef& o : {invector, mom, dad, sitter, rccStuff, car, ambulance})
    EXPECT_FALSE(o->activeSelf()) << o->name();
  // The father was hidden too: showing the babysitter does not bring him back beside her.
  gm->ActivateInvectorBabySitterPlayer(spawn);
  EXPECT_TRUE(on(sitter));
  EXPECT_FALSE(on(dad));
}

TEST_F(Switching, TheCarLineSaysWhetherTheVehiclesContainerIsActiveInTheHierarchy) {
  gm->ActivateRCC_CarPlayer(spawn);
  // With the garage off, RCCStuff keeps its own flag on but is inactive in the hierarchy, so the
  // second line reads False although the ambulance has been switched on.
  garage->setActive(false);
  gm->ActivateRCC_Ambulance(spawn);
  EXPECT_THAT(linesWith(*log, "Car"), ElementsAre("Car enabled : True", "Car enabled : False"));
  EXPECT_TRUE(ambulance->activeSelf());
}

TEST_F(Switching, AMissingSpawnPointIsOneClearError) {
  // The exception is caught by hand so that its exact text can be compared and the state it leaves
  // checked afterwards. FAIL covers the case where nothing is thrown.
  try {
    gm->ActivateDogPlayer({});
    FAIL() << "no error";
  } catch (const hd::MissingReference& e) {
    EXPECT_STREQ(e.what(), "ActivateDogPlayer: the spawn point is not set");
  }
  EXPECT_TRUE(on(dog));  // switched on before the placement failed
}

// Fields the manager can do without (a panel, a character of a spawn point, the sound service) are
// skipped when unset, each named in one warning per manager the first time; a new launch names them
// again.
TEST_F(Switching, AnUnsetReferenceIsSkippedAndNamedOncePerManager) {
  gm->MomController = {};
  // Three rounds over the same unset fields must leave one line per field, however many calls run
  // into it.
  for (int i = 0; i < 3; ++i) {
    gm->LevelPause();
    gm->ResumeLevel();
    gm->ActivateInvectorMomPlayer(spawn);
  }
  EXPECT_TRUE(on(invector)) << "the container is switched on without the character";
  const std::string pause = "GameManager on 'Manager': PauseScreen is not set; skipped";
  EXPECT_THAT(linesWith(*log, "PauseScreen"), ElementsAre(pause));
  EXPECT_THAT(linesWith(*log, "MomController"), ElementsAre("GameManager on 'Manager': MomController is not set; skipped"));
  EXPECT_THAT(linesWith(*log, "SoundsController"),
              ElementsAre("GameManager on 'Manager': SoundsController.Instance is not set; skipped"));
  // A second manager gives a PauseScreen line of its own, so the record is kept per manager. The
  // reset then empties the record and the first manager's next pause repeats its line: three lines
  // in all, in this order.
  engine.createObject("Second")->addComponent<GameManager>()->LevelPause();
  game::resetGameStatics();
  gm->LevelPause();
  EXPECT_THAT(linesWith(*log, "PauseScreen"),
              ElementsAre(pause, "GameManager on 'Second': PauseScreen is not set; skipped", pause));
}

TEST_F(Switching, HidingTheCanvasesChangesOnlyAlphaAndInteractivity) {
  hd::Ref<hd::CanvasGroup> groups[3];
  for (auto& g : groups) g = engine.createObject("Hud")->addComponent<hd::CanvasGroup>();
  gm->Canvas1 = groups[0];
  gm->Canvas2 = groups[1];
  gm->Canvas3 = groups[2];
  // The objects stay active throughout, so bringing the HUD back takes no more than restoring
  // interactable and an alpha of 1.
  gm->HidevCanvases();
  for (auto& g : groups) {
    EXPECT_TRUE(g->object().activeInHierarchy());
    EXPECT_FALSE(g->interactable);
    EXPECT_EQ(g->alpha(), 0.0f);
  }
  gm->ShowCanvases();
  for (auto& g : groups) {
    EXPECT_TRUE(g->interactable);
    EXPECT_EQ(g->alpha(), 1.0f);
  }
}

TEST(GameManagerStart, CreationResetsTimeAudioAndFrameRateAndHidesTheCutsceneCamera) {
  game::resetGameStatics();
  hd::Engine engine;
  auto& audio = static_cast<hd::AudioSystem&>(engine.addSystem(std::make_unique<hd::AudioSystem>()));
  // Audio and time scale are first put into a paused state that differs from the manager's
  // start-up values; otherwise the checks below would pass even if creation reset nothing.
  audio.setPaused(true);
  engine.setTimeScale(0.0);
  // A scene's objects get their fields before creation, as a load sets them.
  hd::ObjectRef camera = engine.createObject("CutsceneCamera");
  hd::ObjectRef holder = engine.createObject("Manager");
  // On an inactive object the manager's creation step waits for setActive(true). That leaves room
  // to set CutsceneCamera, which the step needs, and the empty Instance below shows that it has
  // not run yet.
  holder->setActive(false);
  hd::Ref<GameManager> gm = holder->addComponent<GameManager>();
  gm->CutsceneCamera = camera;
  EXPECT_FALSE(GameManager::Instance);
  holder->setActive(true);
  EXPECT_TRUE(GameManager::Instance == gm);
  EXPECT_EQ(engine.timeScale(), 1.0);
  EXPECT_FALSE(audio.paused());
  EXPECT_EQ(engine.app().targetFrameRate(), 600);
  EXPECT_FALSE(camera->activeSelf());
  game::resetGameStatics();
  EXPECT_FALSE(GameManager::Instance);
}

// The level flow fixture from the scenario content, with an empty "Mainmenu" built in code.
struct GameplayScene : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  std::shared_ptr<hd::CodeSceneProvider> code = std::make_shared<hd::CodeSceneProvider>();

  // The setup is checked with EXPECT because the ASSERT macros contain a return that a constructor
  // cannot have. A failed setup is therefore reported, and the test body still runs after it.
  GameplayScene() {
    game::registerGameTypes();
    game::resetGameStatics();
    engine.log().addSink(log);
    std::string error;
    EXPECT_TRUE(hd::setUpEngine(engine, hd::EngineSetup{HOMEDAY_SOURCE_DIR "/tests/scenarios/content", {}, true, nullptr},
                                error))
        << error;
    // One object is enough: the tests that end in the menu ask for the active scene's name and
    // nothing inside it.
    code->add("Mainmenu", [](hd::SceneBuild& b) { b.create("Menu"); });
    engine.scenes().addProvider(code);
  }
  ~GameplayScene() override { game::resetGameStatics(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  // Looks the manager up anew on each call, and needs a loaded scene that has one. A load replaces
  // the manager, so a reference kept across the frames of a load would still mean the old scene's.
  GameManager& manager() { return *GameManager::Instance; }
  // The leading :: reaches the free function, which this member hides by having the same name.
  std::vector<std::string> linesWith(const std::string& part) const { return ::linesWith(*log, part); }
  /// Completes the current level from the objective screen.
  void playToTheEnd() {
    manager().Init();
    frames(1);
    // Each round finishes one task and gives it a frame. The limit of ten rounds turns a level
    // that does not complete into failed expectations later on instead of an endless loop.
    for (int guard = 0; !manager().CompleteScreen->activeSelf() && guard < 10; ++guard) {
      manager().NextTask();
      frames(1);
    }
  }
};

TEST_F(GameplayScene, PauseStopsTimeAndAudioWhileTheObjectiveScreenStopsOnlyTheAudio) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  manager().Init();
  frames(1);
  const hd::AudioSystem& audio = *engine.findSystem<hd::AudioSystem>();
  // The rows run in order in one scene, each from the state left by the one before: resume has to
  // undo the pause before the objective screen is tried. A new row must fit into that chain.
  const struct {
    const char* step;
    void (GameManager::*op)();
    double timeScale;
    bool audioPaused, pauseScreen, objectiveScreen;
  } steps[] = {
      {"pause", &GameManager::LevelPause, 0.0, true, true, false},
      {"resume", &GameManager::ResumeLevel, 1.0, false, false, false},
      {"show the objective", &GameManager::ShowInfo, 1.0, true, false, true},
      {"close it", &GameManager::HideInfo, 1.0, false, false, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    (manager().*s.op)();
    EXPECT_EQ(engine.timeScale(), s.timeScale);
    EXPECT_EQ(audio.paused(), s.audioPaused);
    EXPECT_EQ(manager().PauseScreen->activeSelf(), s.pauseScreen);
    EXPECT_EQ(manager().ObjectiveScreen->activeSelf(), s.objectiveScreen);
  }
}

TEST_F(GameplayScene, EachControlPlaysItsInterfaceSound) {
  // The sounds are compared in order and with repeats: Home has to start the same clip twice, and
  // LevelFailed must start none. Init is the one row with playing false, as it is the Go that the
  // other rows need beforehand.
  const struct {
    const char* op;
    void (GameManager::*call)();
    bool playing;  // called after Go
    std::vector<std::string> sounds;
  } cases[] = {
      {"Init", &GameManager::Init, false, {"sound_special"}},
      {"ShowInfo", &GameManager::ShowInfo, true, {"sound_button"}},
      {"HideInfo", &GameManager::HideInfo, true, {"sound_button"}},
      {"LevelPause", &GameManager::LevelPause, true, {"sound_button"}},
      {"ResumeLevel", &GameManager::ResumeLevel, true, {"sound_special"}},
      {"Restartlevel", &GameManager::Restartlevel, true, {"sound_button"}},
      {"Home", &GameManager::Home, true, {"sound_button", "sound_button"}},
      {"NextLevel (to the following level)", &GameManager::NextLevel, true, {"sound_button", "sound_special"}},
      {"LevelFailed", &GameManager::LevelFailed, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    DataHolder::currentlevel = 0;  // a fresh gameplay scene on level 0, beside the kept audio service
    ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
    frames(1);
    if (c.playing) manager().Init();
    // At 1/60 s these frames are half a second. Without the wait, the sound_special of the Init
    // above would be counted with the sounds of the call under test.
    frames(30);  // earlier one-shots have ended
    (manager().*c.call)();
    frames(1);
    std::vector<std::string> oneShots;  // the voices but the music's
    for (const hd::AudioVoice& v :
         static_cast<const hd::SilentAudioDevice&>(engine.findSystem<hd::AudioSystem>()->device()).voices())
      if (v.clip->name != SoundsController::Instance->MusicPlayer->clipName()) oneShots.push_back(v.clip->name);
    EXPECT_EQ(oneShots, c.sounds);
    frames(10);  // a load the operation started has switched scenes before the next case loads its own
  }
}

TEST_F(GameplayScene, TheLoadStepsItsProgressOneFrameAtATimeAtTimeScaleZero) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  manager().LevelPause();
  EXPECT_EQ(engine.timeScale(), 0.0);
  // Pressed as a button is: at step 4 of a frame.
  engine.queueInput([this] { manager().Restartlevel(); });
  // The time scale stays 0 meanwhile, so the bar's steps count frames, not game time. After these
  // five the old scene is still there with a full bar; the sixth frame brings the switch.
  frames(5);
  EXPECT_EQ(manager().loadingBar->value(), 1.0f);
  frames(1);
  EXPECT_THAT(linesWith("Loading progress"),
              ElementsAre("Loading progress : 0", "Loading progress : 0.25", "Loading progress : 0.5",
                          "Loading progress : 0.75", "Loading progress : 1"));
  // The scene's name is the same before and after a restart, so it is the clock and the audio,
  // both running again, that show a new manager has started.
  EXPECT_EQ(engine.scenes().activeSceneName(), "LevelRun");
  EXPECT_EQ(engine.timeScale(), 1.0);  // the reloaded manager runs the scene again
  EXPECT_FALSE(engine.findSystem<hd::AudioSystem>()->paused());
}

TEST_F(GameplayScene, HomeLoadsTheMenuAndReportsLast) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  manager().Home();
  // Read before any frame runs: the loading screen must be up when Home returns, while the scene
  // itself changes some frames later.
  EXPECT_TRUE(manager().LoadingScreen->activeSelf());
  EXPECT_EQ(texts(*log).back(), "Firebase instance not found!");
  frames(6);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Mainmenu");
}

TEST_F(GameplayScene, NextAfterTheLastLevelReturnsToTheMenu) {
  // Every level below the last is open; the last one (3) is the highest open one.
  engine.prefs().setInt("unlockedLevels", 3);
  // Set before the load, because the manager looks its level up from this static in its start
  // pass.
  DataHolder::currentlevel = 3;
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  playToTheEnd();
  // Completing the highest open level raises the count by one, from 3 to 4, also for the last of
  // the four levels 0 to 3. There is no level 4 to play, so NextLevel leaves currentlevel at 3 and
  // loads the menu.
  EXPECT_EQ(engine.prefs().getInt("unlockedLevels", 0), 4);
  manager().NextLevel();
  frames(6);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Mainmenu");
  EXPECT_EQ(DataHolder::currentlevel, 3);
}

TEST_F(GameplayScene, NextAfterAnEarlierLevelPlaysTheFollowingOne) {
  engine.prefs().setInt("unlockedLevels", 3);
  DataHolder::currentlevel = 1;
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  playToTheEnd();
  // Level 1 lies below the highest open level, so completing it leaves unlockedLevels at 3; the
  // coins are paid all the same.
  EXPECT_EQ(engine.prefs().getInt("unlockedLevels", 0), 3);
  EXPECT_EQ(engine.prefs().getInt("Coins", 0), 500);
  manager().NextLevel();
  // These frames have to cover the load and the new manager's start, since the message below is
  // read from that manager without the test calling Init on it.
  frames(7);
  EXPECT_EQ(engine.scenes().activeSceneName(), "LevelRun");
  EXPECT_EQ(DataHolder::currentlevel, 2);
  EXPECT_EQ(manager().TempMessage, "Nothing to do");
}

TEST_F(GameplayScene, ALevelIndexOutsideTheLevelsIsOneErrorLine) {
  // The four levels are 0 to 3, so 9 is out of range. The start pass must report it and let the
  // frame go on, as using it as an index would read past the end of Gamelevels.
  DataHolder::currentlevel = 9;
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  EXPECT_THAT(linesWith("GameManager.onStart"),
              ElementsAre("GameManager.onStart: the current level 9 is not in Gamelevels (4 levels)"));
}

TEST_F(GameplayScene, TheAnalyticsReportComesAfterEverythingElseTheOperationDoes) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  manager().Init();
  EXPECT_FALSE(manager().ObjectiveScreen->activeSelf());
  EXPECT_TRUE(manager().Gamelevels[0]->object().activeSelf());
  EXPECT_EQ(texts(*log).back(), "Firebase instance not found!");
  manager().LevelFailed();
  EXPECT_THAT(texts(*log), ::testing::IsSupersetOf({"Level Failed !"}));
  // The same line was already last before LevelFailed, and the failure line has come since, so
  // finding it last again means it was written anew, after the operation's own output.
  EXPECT_EQ(texts(*log).back(), "Firebase instance not found!");
}

// Once failed, the level stays failed: completing it (a last task done behind the fail screen) and a
// late Go are refused, each with one line, and change nothing of the progress, the screens or the clock.
TEST_F(GameplayScene, AFailedLevelIsNotCompletedNorStartedAfterwards) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  manager().LevelFailed();
  manager().Init();
  manager().LevelCompleted();
  frames(1);
  EXPECT_FALSE(manager().Gamelevels[0]->object().activeSelf());
  // -1 is the count of a level that has not begun, so the refused Init has not even moved to the
  // first task.
  EXPECT_EQ(manager().Gamelevels[0]->TaskCount, -1);
  EXPECT_TRUE(manager().FailScreen->activeSelf());
  EXPECT_FALSE(manager().CompleteScreen->activeSelf());
  // The keys themselves are checked, not their values: a refused completion must not store
  // anything, not even a zero.
  EXPECT_FALSE(engine.prefs().hasKey("Coins"));
  EXPECT_FALSE(engine.prefs().hasKey("unlockedLevels"));
  EXPECT_TRUE(game::Timer::Instance->PasueTime);
  EXPECT_THAT(linesWith("refused"), ElementsAre("GameManager.Init refused: the level is over (failed)",
                                                "GameManager.LevelCompleted refused: the level is over (failed)"));
}

// A scene that sets TaskCount below -1 (the validator reports it) plays from the first task, with one
// warning, instead of indexing before the task list.
TEST_F(GameplayScene, ATaskCountBelowMinusOneStartsTheLevelFromItsFirstTask) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  // From the usual -1, Go leads to task 0. The same single step from -7 would give -6, which is no
  // index into the task list, so the level has to return to its start first.
  manager().Gamelevels[0]->TaskCount = -7;
  manager().Init();
  frames(1);
  EXPECT_EQ(manager().Gamelevels[0]->TaskCount, 0);
  EXPECT_TRUE(manager().Gamelevels[0]->_LevelTask[0].Tasks->activeSelf());
  EXPECT_THAT(linesWith("TaskCount"), ElementsAre("LevelHandler on 'Gameplay/Levels/Level0': TaskCount -7 is below "
                                                  "-1; the level starts from its first task"));
}

struct Holder : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  hd::Ref<DataHolder> holder;
  // The tests on this fixture run no frames: adding the component to an active object is enough to
  // set DataHolder::instance.
  Holder() {
    game::resetGameStatics();
    engine.log().addSink(log);
    holder = engine.createObject("Data")->addComponent<DataHolder>();
  }
  ~Holder() override { game::resetGameStatics(); }
};

TEST_F(Holder, SaveCoinsAddsToTheBalance) {
  EXPECT_TRUE(DataHolder::instance == holder);
  EXPECT_EQ(holder->GetCoins(), 0);
  holder->SaveCoins(30);
  holder->SaveCoins(12);
  EXPECT_EQ(holder->GetCoins(), 42);
  // The log line gives the new balance, not the amount added: 0 + 30 is 30, then 30 + 12 is 42.
  EXPECT_THAT(texts(*log), ElementsAre("coins saved 30", "coins saved 42"));
}

// Despite its name, SetLevelUnlocked reads: it returns the stored value, or 1 where
// GetLevelUnlocked returns 0. The hasKey check follows both calls to show that neither stores its
// default.
TEST_F(Holder, TheAllLevelsKeyIsReadWithItsTwoDefaultsAndNeverWritten) {
  EXPECT_EQ(holder->GetLevelUnlocked(), 0);
  EXPECT_EQ(holder->SetLevelUnlocked(), 1);
  EXPECT_FALSE(engine.prefs().hasKey("unlockedAllLevels"));
  engine.prefs().setInt("unlockedAllLevels", 7);
  EXPECT_EQ(holder->GetLevelUnlocked(), 7);
  EXPECT_EQ(holder->SetLevelUnlocked(), 7);
  EXPECT_EQ(engine.prefs().getInt("unlockedAllLevels", 0), 7);
}

// Statics last as long as the process, so without the reset a value would carry over into the next
// launch or test. The four values are first moved away from their launch values, so one left out
// of the reset would fail here; a new static needs the same two steps.
TEST(GameStatics, EveryLaunchStartsWithTheLaunchValues) {
  DataHolder::currentlevel = 4;
  DataHolder::SoundFx = 1;
  DataHolder::MusicFx = 1;
  DataHolder::Coins = "Other";
  game::resetGameStatics();
  EXPECT_EQ(DataHolder::currentlevel, 0);
  EXPECT_EQ(DataHolder::SoundFx, 0);
  EXPECT_EQ(DataHolder::MusicFx, 0);
  EXPECT_EQ(DataHolder::Coins, "Coins");
  EXPECT_FALSE(DataHolder::instance);
}

}  // namespace
