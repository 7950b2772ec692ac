// The task trigger on the character and the automatic actions: coins, "Task" zones used up by their
// retagging, picking up and putting down (with and without a carrying manager), the ATM, and the
// timed completion and activation on game time, cancelled with their task's content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/quaternion.hpp>

#include "core/auto_activate_with_delay.h"
#include "core/auto_complete_level.h"
#include "interactions/player_pick_manager.h"
#include "level_world.h"
#include "platform/animation/animation_rig_layer.h"

using namespace hd;
using game::AutoActivateWithDelay;
using leveltest::LevelWorld;

namespace {

// Distance between the two points rather than a component check; for positions of a few units the
// 1e-5 leaves room for float rounding but not for a visible offset.
void expectNear(const glm::vec3& a, const glm::vec3& b) { EXPECT_LT(glm::distance(a, b), 1e-5f) << "apart"; }
void expectNear(const glm::quat& a, const glm::quat& b) { EXPECT_GT(std::abs(glm::dot(a, b)), 1 - 1e-6f) << "turned apart"; }

// A substring match over the world's log lines: a caller may leave out the frame prefix, or give
// it to pin the line to one frame.
bool logged(const LevelWorld& w, const std::string& text) {
  auto lines = w.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(CheckLevelTask, ACoinRaisesTheStoredBalanceByExactlyOneAndPlaysThePickUpSoundOnce) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // -1: no balance stored yet; at the int limit the balance stays there.
  for (int before : {-1, 0, 41, kMax}) {
    SCOPED_TRACE(before);
    // A new world for each balance, so that neither the stored coins nor the sound count carries
    // over from the case before.
    LevelWorld w(2);
    if (before >= 0) w.engine.prefs().setInt("Coins", before);
    w.play();
    SceneObject& coin = w.zone("Coin", "Coin", {5, 0, 0});
    // Taken while the coin still exists: the plain reference must not be used after the
    // destruction, whereas the ObjectRef can be asked whether its object is still there.
    ObjectRef coinRef = coin.ref();
    w.character->transform().setPosition({5, 0, 0});
    w.step();
    // The clamp comes before the addition, so the expected value itself can't overflow: -1 gives 0
    // + 1 = 1, 41 gives 42, and the int limit gives (limit - 1) + 1, the limit again. The default
    // of -100 would show that no balance was written.
    EXPECT_EQ(w.engine.prefs().getInt("Coins", -100), std::min(std::max(before, 0), kMax - 1) + 1);
    EXPECT_FALSE(coinRef) << "destroyed at the end of the frame it was touched in";
    EXPECT_EQ(w.pickupSounds(), 1u);
    w.step(3);  // standing where the coin was
    // Leaving and coming back makes a new entry into the spot, which standing still would not; a
    // coin left behind would be counted a second time here.
    w.character->transform().setPosition(LevelWorld::kAway);
    w.step();
    w.character->transform().setPosition({5, 0, 0});
    w.step(2);
    EXPECT_EQ(w.engine.prefs().getInt("Coins", -100), std::min(std::max(before, 0), kMax - 1) + 1);
    EXPECT_EQ(w.level->TaskCount, 0) << "a coin completes no task";
    EXPECT_EQ(w.pickupSounds(), 1u);
  }
}

TEST(CheckLevelTask, EnteringATaskZoneTwiceCompletesTheTaskOnce) {
  // Three tasks, so that a wrong second completion would have a task to move on to and show as a
  // count of 2.
  LevelWorld w(3);
  w.play();
  // Without a parent the zone stays active when the first task's content goes off. The second
  // visit therefore meets a live zone, and only its changed tag keeps it from completing another
  // task.
  SceneObject& goal = w.zone("Kitchen", "Task", {0, 0, 5});  // in the world, not in the task's content
  w.visit(goal);
  EXPECT_EQ(w.level->TaskCount, 1);
  EXPECT_EQ(goal.tag(), "Untagged") << "used up, but still where it was";
  EXPECT_TRUE(goal.activeInHierarchy());
  EXPECT_EQ(w.pickupSounds(), 1u);
  w.visit(goal);
  w.step(3);
  EXPECT_EQ(w.level->TaskCount, 1);
  EXPECT_EQ(w.pickupSounds(), 1u);
}

TEST(CheckLevelTask, ATaskZoneCompletesTheTaskOnALaterFrame) {
  LevelWorld w(2);
  w.play();
  SceneObject& goal = w.zone("Door", "Task", {0, 0, 5}, &w.content(0));
  // Moved by hand and stepped frame by frame, so that the state between the trigger and the task
  // change can be checked.
  w.character->transform().setPosition({0, 0, 5});
  w.step();
  EXPECT_EQ(w.level->TaskCount, 0) << "NextTask takes effect a frame later";
  w.step();
  EXPECT_EQ(w.level->TaskCount, 1);
  EXPECT_FALSE(goal.activeInHierarchy()) << "the task's content is off";
}

// Carrying through zones: each pick-up and put-down completes a task, and the zones' weights bend
// the arms. Item 0 is taken in the left hand only, item 1 in both; item 0 is put down with both
// arms still raised, item 1 with both released.
TEST(CheckLevelTask, PickingAndDroppingThroughZonesCarriesTheItemsAndCompletesTheirTasks) {
  // Four zones complete four tasks; the fifth keeps the level going after the last put-down.
  LevelWorld w(5);
  SceneObject& mom = *w.character;
  auto manager = mom.addComponent<game::PlayerPickManager>();
  manager->RighthandRig = w.engine.createObject("RightArm", &mom)->addComponent<RigLayer>();
  manager->LefthandRig = w.engine.createObject("LeftArm", &mom)->addComponent<RigLayer>();
  manager->leftTarget = w.engine.createObject("LeftTarget", &mom);
  manager->RightTarget = w.engine.createObject("RightTarget", &mom);
  std::vector<ObjectRef> worldCopies, placedCopies;
  for (int i = 0; i < 2; ++i) {
    game::PickUp p;
    p.item = w.engine.createObject("InHand" + std::to_string(i), &mom);
    p.item->setActive(false);
    p.LeftIkPoint = w.engine.createObject("L", p.item.get());
    // The grips differ by item, so a target that followed the wrong one is noticed: item 0 is held
    // at height 1 turned by 30 degrees, item 1 at height 2 turned by 60.
    p.LeftIkPoint->transform().setPosition({-0.3f, 1.0f + i, 0.4f});
    p.LeftIkPoint->transform().setEulerAngles({0, 30.0f * (i + 1), 0});
    p.RightIkPoint = w.engine.createObject("R", p.item.get());
    p.RightIkPoint->transform().setPosition({0.3f, 1.0f + i, 0.4f});
    manager->PickUps.push_back(p);
    worldCopies.push_back(w.engine.createObject("World" + std::to_string(i)));
    placedCopies.push_back(w.engine.createObject("Placed" + std::to_string(i)));
    placedCopies.back()->setActive(false);
  }
  // After the parent come the item's index, the world object to switch, and the left and right arm
  // weights. Each zone sits in the content of the task it completes, so the visits below have to
  // follow the order of the tasks.
  SceneObject& fridge = w.pickupZone("Fridge", "Collectable", {10, 0, 0}, &w.content(0), 0, worldCopies[0], 1, 0);
  SceneObject& shelf = w.pickupZone("Shelf", "Collectable", {20, 0, 0}, &w.content(1), 1, worldCopies[1], 1, 1);
  SceneObject& table = w.pickupZone("Table", "Drop", {30, 0, 0}, &w.content(2), 0, placedCopies[0], 1, 1);
  SceneObject& box = w.pickupZone("Box", "Drop", {40, 0, 0}, &w.content(3), 1, placedCopies[1], 0, 0);
  w.play();
  // Read anew at each call, left arm first, to match the order of the zones' weights.
  auto weights = [&] { return std::pair(manager->LefthandRig->weight(), manager->RighthandRig->weight()); };
  auto shown = [&](const std::vector<ObjectRef>& copies) {
    return std::pair(copies[0]->activeSelf(), copies[1]->activeSelf());
  };
  std::vector<ObjectRef> inHand = {manager->PickUps[0].item, manager->PickUps[1].item};
  using Pair = std::pair<float, float>;
  using Shown = std::pair<bool, bool>;
  ASSERT_EQ(weights(), Pair(0, 0));

  w.visit(fridge);
  EXPECT_EQ(w.level->TaskCount, 1);
  EXPECT_EQ(shown(worldCopies), Shown(false, true));
  EXPECT_EQ(shown(inHand), Shown(true, false));
  EXPECT_EQ(weights(), Pair(1, 0)) << "only the left arm bends";
  // The left target has to take over the grip's whole pose, position and rotation. The right
  // target isn't checked for this item, as the right arm has weight 0.
  const Transform& grip0 = manager->PickUps[0].LeftIkPoint->transform();
  expectNear(manager->leftTarget->transform().position(), grip0.position());
  expectNear(manager->leftTarget->transform().rotation(), grip0.rotation());
  EXPECT_TRUE(logged(w, "I Left weight :1"));
  EXPECT_TRUE(logged(w, "I Right weight :0"));
  EXPECT_EQ(w.pickupSounds(), 1u);

  w.visit(shelf);
  EXPECT_EQ(w.level->TaskCount, 2);
  // Picking up item 1 doesn't hide item 0: each item has its own in-hand copy, and only its own
  // put-down switches that off.
  EXPECT_EQ(shown(inHand), Shown(true, true)) << "both in-hand copies";
  EXPECT_EQ(weights(), Pair(1, 1));
  expectNear(manager->leftTarget->transform().position(), manager->PickUps[1].LeftIkPoint->transform().position());
  expectNear(manager->leftTarget->transform().rotation(), manager->PickUps[1].LeftIkPoint->transform().rotation());
  expectNear(manager->RightTarget->transform().position(), manager->PickUps[1].RightIkPoint->transform().position());
  EXPECT_EQ(w.pickupSounds(), 2u);

  // Kept for an exact comparison after the put-down: the target should not be written at all, so
  // no tolerance is needed.
  const glm::vec3 targetBefore = manager->leftTarget->transform().position();
  w.visit(table);
  EXPECT_EQ(w.level->TaskCount, 3);
  EXPECT_EQ(shown(placedCopies), Shown(true, false));
  EXPECT_EQ(shown(inHand), Shown(false, true));
  EXPECT_EQ(weights(), Pair(1, 1)) << "a drop zone with weights 1 leaves the arms raised";
  EXPECT_EQ(manager->leftTarget->transform().position(), targetBefore) << "dropping leaves the targets";
  EXPECT_EQ(w.pickupSounds(), 3u);

  w.visit(box);
  EXPECT_EQ(w.level->TaskCount, 4);
  EXPECT_EQ(shown(placedCopies), Shown(true, true));
  EXPECT_EQ(shown(inHand), Shown(false, false));
  EXPECT_EQ(weights(), Pair(0, 0));
  EXPECT_EQ(w.pickupSounds(), 4u);
}

// The zone switches its world object by itself; the in-hand copies, arm weights, sound and task
// completion all depend on the manager being there.
TEST(CheckLevelTask, ACharacterWithoutACarryingManagerOnlySwitchesTheWorldCopy) {
  LevelWorld w(3);
  ObjectRef milk = w.engine.createObject("Milk");
  ObjectRef placed = w.engine.createObject("MilkOnTable");
  placed->setActive(false);
  SceneObject& fridge = w.pickupZone("Fridge", "Collectable", {10, 0, 0}, nullptr, 0, milk, 1, 1);
  SceneObject& table = w.pickupZone("Table", "Drop", {20, 0, 0}, nullptr, 0, placed, 0, 0);
  w.play();
  w.visit(fridge);
  // NextTask takes effect a frame late, so a completion requested by mistake would be missed
  // without these extra frames.
  w.step(2);
  EXPECT_FALSE(milk->activeSelf());
  EXPECT_EQ(w.level->TaskCount, 0) << "nothing picked, no task completed";
  w.visit(table);
  w.step(2);
  EXPECT_TRUE(placed->activeSelf());
  EXPECT_EQ(w.level->TaskCount, 0);
  // The part that the left and right weight lines have in common, so neither arm may have been
  // logged.
  EXPECT_FALSE(logged(w, "weight :"));
  EXPECT_EQ(w.pickupSounds(), 0u) << "nothing picked or dropped, no sound";
  w.visit(fridge);
  EXPECT_FALSE(milk->activeSelf()) << "the zones keep reacting";
}

TEST(CheckLevelTask, OnlyAnInteractableNamedATMOpensTheATMScreen) {
  const struct {
    const char* name;
    const char* tag;
    bool opens;
  } cases[] = {
      {"ATM", "Interactable", true},
      {"Atm", "Interactable", false},
      {"ATM2", "Interactable", false},
      {"ATM", "Untagged", false},
      {"ATM", "AnimatorTrigger", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.tag);
    LevelWorld w(2);
    w.play();
    SceneObject& atm = w.zone(c.name, c.tag, {5, 0, 0});
    w.visit(atm);
    // Time for a task change to show, should the trigger have asked for one.
    w.step(2);
    EXPECT_EQ(w.atmScreen->activeSelf(), c.opens);
    EXPECT_EQ(atm.activeSelf(), !c.opens) << "the ATM is switched off when reached";
    EXPECT_EQ(w.level->TaskCount, 0) << "the ATM's own log-out completes the task, not the trigger";
    EXPECT_EQ(w.pickupSounds(), 0u);
  }
}

TEST(CheckLevelTask, AZoneWithoutItsItemDataIsOneErrorLineAndNothingHappens) {
  LevelWorld w(2);
  w.play();
  // Made with zone instead of pickupZone: it has the tag of a pick-up but no item data behind it.
  SceneObject& shelf = w.zone("Shelf", "Collectable", {5, 0, 0});
  w.visit(shelf);
  EXPECT_TRUE(logged(w, "E CheckLevelTask.onTriggerEnter: "));
  EXPECT_EQ(w.level->TaskCount, 0);
}

// The last task's content completes the level on its own; the wait counts game time, so a pause in
// between lengthens it by the pause. Frames are 1/60 s; the level's first task is entered at step 2
// of frame T, where the sequence starts too, and its wait of d seconds ends at step 7 of
// T + ceil(60 d), where NextTask is called; the level moves on a frame later.
TEST(AutoCompleteLevel, CompletesTheLastTaskItsDelayAfterTheTaskBegan) {
  for (float delay : {2.0f, 7.0f}) {
    SCOPED_TRACE(delay);
    LevelWorld w(1);
    w.content(0).addComponent<game::AutoCompleteLevel>()->delay = delay;
    // The level is started by hand instead of with play, so that the frame in which the first task
    // begins is known exactly.
    w.step();
    w.manager->Init();
    w.frames(1);
    const int64_t began = w.engine.time().frame;
    ASSERT_EQ(w.level->TaskCount, 0);
    // The small subtraction keeps a float product a hair above a whole number from being rounded
    // up by one frame. 2 s gives ceil(119.999) = 120 frames, 7 s gives 420.
    const int waitFrames = static_cast<int>(std::ceil(delay * 60 - 1e-3));
    // For 2 s this ends in frame T + 120, where NextTask has been called but the count is still 0;
    // the next frame, T + 121, raises it and logs the completion.
    w.frames(waitFrames);
    EXPECT_EQ(w.level->TaskCount, 0);
    w.frames(1);
    EXPECT_EQ(w.level->TaskCount, 1);
    EXPECT_TRUE(logged(w, "F" + std::to_string(began + waitFrames + 1) + " I Level Complete !"));
  }
}

TEST(AutoCompleteLevel, APauseInBetweenLengthensTheWaitByThePause) {
  // With a second task to go to, the end of the wait is logged as a task change instead of the
  // level's completion.
  LevelWorld w(2);
  w.content(0).addComponent<game::AutoCompleteLevel>();  // delay 7
  w.step();
  w.manager->Init();
  w.frames(1);
  const int64_t began = w.engine.time().frame;
  w.frames(120);      // 2 s of play
  w.manager->LevelPause();
  w.frames(300);      // the pause panel open for 5 s
  w.manager->ResumeLevel();
  // The 7 s are 420 frames of play: 120 before the pause and 300 after it. With the 300 paused
  // frames the wait ends in T + 720, and this stops at T + 719.
  w.frames(300 - 1);  // 12 s of frames since the task began, less one
  EXPECT_EQ(w.level->TaskCount, 0);
  w.frames(2);  // the wait ends, and NextTask takes its frame
  EXPECT_EQ(w.level->TaskCount, 1);
  EXPECT_TRUE(logged(w, "F" + std::to_string(began + 721) + " I Current Task :1"));
}

TEST(AutoCompleteLevel, ATaskEndedSoonerCancelsItForGood) {
  LevelWorld w(3);
  w.content(0).addComponent<game::AutoCompleteLevel>()->delay = 1.0f;
  SceneObject& goal = w.zone("Goal", "Task", {5, 0, 0}, &w.content(0));
  w.play();
  w.visit(goal);
  ASSERT_EQ(w.level->TaskCount, 1);
  w.content(0).setActive(true);  // back on: the sequence was started once and is not started again
  // The delay is 60 frames, so 100 are enough for a sequence that had survived or begun again to
  // raise the count to 2.
  w.step(100);
  EXPECT_EQ(w.level->TaskCount, 1);
}

TEST(AutoActivateWithDelay, ActsOnItsObjectAfterItsDelayOfGameTime) {
  const struct {
    AutoActivateWithDelay::Type type;
    bool activeBefore;
    bool activeAfter;
  } cases[] = {
      {AutoActivateWithDelay::Type::Activate, false, true},
      {AutoActivateWithDelay::Type::DeActivate, true, false},
      {AutoActivateWithDelay::Type::Activate, true, true},
      {AutoActivateWithDelay::Type::DeActivate, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A new engine for each case, so that the frames count from 1 again.
    hdtest::TestEngine t;
    ObjectRef crib = t.engine.createObject("Crib");
    crib->setActive(c.activeBefore);
    auto action = t.engine.createObject("Timer")->addComponent<AutoActivateWithDelay>();
    action->ActionType = c.type;
    action->Delay = 1.0f;
    action->_Object = crib;
    t.frames(60);  // the wait begins in frame 1 and ends in frame 61
    EXPECT_EQ(crib->activeSelf(), c.activeBefore);
    t.frames(1);
    EXPECT_EQ(crib->activeSelf(), c.activeAfter);
  }
}

TEST(AutoActivateWithDelay, StandsStillAtTimeScaleZeroAndAZeroDelayActsInTheNextFrame) {
  hdtest::TestEngine t;
  ObjectRef later = t.engine.createObject("Later");
  ObjectRef soon = t.engine.createObject("Soon");
  later->setActive(false);
  soon->setActive(false);
  auto slow = t.engine.createObject("Slow")->addComponent<AutoActivateWithDelay>();
  slow->Delay = 0.5f;
  slow->_Object = later;
  auto quick = t.engine.createObject("Quick")->addComponent<AutoActivateWithDelay>();
  // Delay and ActionType keep their defaults here, no wait and switching on.
  quick->_Object = soon;
  t.engine.setTimeScale(0);
  t.frames(1);
  EXPECT_FALSE(soon->activeSelf()) << "the sequence starts in frame 1";
  t.frames(1);
  EXPECT_TRUE(soon->activeSelf()) << "a 0 s wait ends in the next frame, also at time scale 0";
  // 2 s worth of frames, four times the delay of 0.5 s, yet none of it counts while game time
  // stands still.
  t.frames(120);
  EXPECT_FALSE(later->activeSelf());
  t.engine.setTimeScale(1);
  // 0.5 s is 30 frames. The sequence was already waiting, so unlike a fresh start no extra frame
  // is needed to begin it.
  t.frames(30);
  EXPECT_TRUE(later->activeSelf());
}

TEST(AutoActivateWithDelay, DeactivatedBeforeTheWaitIsOverItNeverActs) {
  hdtest::TestEngine t;
  ObjectRef crib = t.engine.createObject("Crib");
  crib->setActive(false);
  // The action sits on the content and acts on a separate object, so switching the content off
  // stops the wait without touching the crib's own state.
  ObjectRef content = t.engine.createObject("TaskContent");
  auto action = content->addComponent<AutoActivateWithDelay>();
  action->Delay = 1.0f;
  action->_Object = crib;
  t.frames(30);
  content->setActive(false);
  t.frames(60);
  content->setActive(true);
  // About half the wait had passed before the switch-off. 120 frames would be enough both for the
  // rest of it and for a whole new wait of 60, so neither a resumed nor a restarted sequence could
  // stay unnoticed.
  t.frames(120);
  EXPECT_FALSE(crib->activeSelf());
}

}  // namespace
