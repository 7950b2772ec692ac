// Carrying items: the arm weights a PlayerPickManager writes to its rig layers (from its first frame,
// zeroed while the character is inactive, restored when it is back), picking and dropping that show and
// hide the in-hand copies and complete the level task, and the carrying authoring rules.
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "interactions/carrying_rules.h"
#include "interactions/interactions_types.h"
#include "interactions/player_pick_manager.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_validator.h"
#include "../scene_fixture.h"

using namespace hd;
using game::PickUp;
using game::PlayerPickManager;

namespace {

// A character with two rig layers, two hand targets and two carriable items, each with its grip points.
struct Carrier : hdtest::TestEngine {
  SceneObject& character = *engine.createObject("Mom");
  Ref<RigLayer> rightRig = engine.createObject("RightArmRig", &character)->addComponent<RigLayer>();
  Ref<RigLayer> leftRig = engine.createObject("LeftArmRig", &character)->addComponent<RigLayer>();
  ObjectRef leftTarget = engine.createObject("LeftTarget", &character);
  ObjectRef rightTarget = engine.createObject("RightTarget", &character);
  Ref<PlayerPickManager> manager;

  explicit Carrier(bool haveRig = true, int items = 2) {
    manager = character.addComponent<PlayerPickManager>();
    manager->HaveRig = haveRig;
    manager->RighthandRig = rightRig;
    manager->LefthandRig = leftRig;
    manager->leftTarget = leftTarget;
    manager->RightTarget = rightTarget;
    for (int i = 0; i < items; ++i) {
      PickUp p;
      p.item = engine.createObject("Item" + std::to_string(i), &character);
      p.item->setActive(false);
      p.LeftIkPoint = engine.createObject("LeftGrip", p.item.get());
      p.LeftIkPoint->transform().setPosition({-0.2f, 1.0f + i, 0.5f});
      p.RightIkPoint = engine.createObject("RightGrip", p.item.get());
      p.RightIkPoint->transform().setPosition({0.2f, 1.0f + i, 0.5f});
      manager->PickUps.push_back(p);
    }
  }
  std::pair<float, float> weights() const { return {leftRig->weight(), rightRig->weight()}; }
};

using Weights = std::pair<float, float>;  // left, right

TEST(PlayerPickManager, WritesTheArmWeightsToTheRigLayersFromItsFirstFrame) {
  Carrier c;
  EXPECT_EQ(c.weights(), Weights(1, 1)) << "rig layers start at full weight until the manager's first frame";
  c.manager->LeftArm = 1;
  c.frames(1);
  EXPECT_EQ(c.weights(), Weights(1, 0)) << "only the left arm is bent";
  c.manager->RightArm = 1;
  c.manager->LeftArm = 0;
  EXPECT_EQ(c.weights(), Weights(1, 0)) << "the weights reach the rig at the next frame";
  c.frames(1);
  EXPECT_EQ(c.weights(), Weights(0, 1));
  c.manager->LeftArm = 2;
  c.manager->RightArm = -1;
  c.frames(1);
  EXPECT_EQ(c.weights(), Weights(1, 0)) << "whole numbers outside 0-1 drive the rig as its bounds";
}

TEST(PlayerPickManager, ADeactivatedCharacterDropsItsArmsAndTakesTheStoredWeightsBackFromItsFirstFrame) {
  Carrier c;
  c.manager->LeftArm = 1;
  c.manager->RightArm = 1;
  c.frames(2);
  ASSERT_EQ(c.weights(), Weights(1, 1));

  c.character.setActive(false);
  EXPECT_EQ(c.weights(), Weights(0, 0)) << "both weights go to 0 at once";
  c.frames(3);
  EXPECT_EQ(c.weights(), Weights(0, 0));
  EXPECT_EQ(c.manager->LeftArm, 1) << "the stored weights are kept";
  EXPECT_EQ(c.manager->RightArm, 1);

  c.character.setActive(true);
  EXPECT_EQ(c.weights(), Weights(0, 0)) << "still released until its first frame back";
  c.frames(1);
  EXPECT_EQ(c.weights(), Weights(1, 1));
}

TEST(PlayerPickManager, WithoutARigItNeverTouchesTheRigLayers) {
  Carrier c(/*haveRig=*/false);
  c.leftRig->setWeight(0.25f);
  c.manager->LeftArm = 1;
  c.frames(2);
  EXPECT_EQ(c.weights(), Weights(0.25f, 1));
  c.character.setActive(false);
  EXPECT_EQ(c.weights(), Weights(0.25f, 1));
}

TEST(PlayerPickManager, AnIndexOutsideItsItemsChangesNothingAndCompletesNoTask) {
  // No GameManager exists here: a task completion would be an error line.
  for (int index : {-1, 2, 100}) {
    SCOPED_TRACE(index);
    Carrier c;
    c.frames(1);
    glm::vec3 leftAt = c.leftTarget->transform().position();
    c.manager->PickItem(index);
    c.manager->DropItem(index);
    c.frames(1);
    EXPECT_EQ(c.leftTarget->transform().position(), leftAt);
    EXPECT_FALSE(c.manager->PickUps[0].item->activeSelf());
    EXPECT_FALSE(c.manager->PickUps[1].item->activeSelf());
    EXPECT_EQ(c.lines(), (std::vector<std::string>{
                             "F1 W PlayerPickManager.PickItem on 'Mom': no item at index " + std::to_string(index) +
                                 " (PickUps has 2); nothing changes",
                             "F1 W PlayerPickManager.DropItem on 'Mom': no item at index " + std::to_string(index) +
                                 " (PickUps has 2); nothing changes"}));
  }
}

// A rigged carrier without a target or a layer carries on with the rest, naming each missing field once;
// one without arm IK may have neither and names nothing. (No GameManager exists here: the task
// completion at the end of PickItem throws.)
TEST(PlayerPickManager, AMissingTargetOrLayerIsNamedOnceAndSkipped) {
  for (bool haveRig : {true, false}) {
    SCOPED_TRACE(haveRig);
    Carrier c(haveRig);
    c.manager->leftTarget = {};
    c.manager->LefthandRig = {};
    c.manager->RightArm = 1;
    c.frames(2);
    EXPECT_THROW(c.manager->PickItem(0), hd::MissingReference);
    EXPECT_THROW(c.manager->PickItem(1), hd::MissingReference);
    c.frames(1);
    EXPECT_EQ(c.rightTarget->transform().position(), c.manager->PickUps[1].RightIkPoint->transform().position());
    EXPECT_TRUE(c.manager->PickUps[1].item->activeSelf());
    std::vector<std::string> warnings;
    for (const std::string& line : c.lines())
      if (line.find(" W ") != std::string::npos) warnings.push_back(line);
    if (haveRig) {
      EXPECT_EQ(c.rightRig->weight(), 1.0f);
      EXPECT_EQ(warnings, (std::vector<std::string>{"F1 W PlayerPickManager on 'Mom': LefthandRig is not set; skipped",
                                                    "F2 W PlayerPickManager on 'Mom': leftTarget is not set; skipped"}));
    } else {
      EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    }
  }
}

// The carrying rules over small scenes: zones without item data, a rigged carrier without its
// layers, an item without its in-hand copy.
TEST(CarryingRules, ReportZonesWithoutItemDataAndCarriersWithoutTheirRigOrItems) {
  hd::registerPlatformTypes();
  game::registerInteractionsTypes();
  scenetest::TempContent content;
  content.write("scenes/house.json", R"({ "scene": "House", "objects": [
    { "id": "milk", "name": "Milk" },
    { "name": "Fridge", "tag": "Collectable", "components": [ { "type": "GT_Pickup", "ObjectToDeactive": "#milk" } ] },
    { "name": "Table", "tag": "Drop" },
    { "name": "Shelf", "tag": "Collectable" },
    { "id": "rig", "name": "Mom", "components": [ { "type": "RigLayer" },
      { "type": "PlayerPickManager", "RighthandRig": "#rig.RigLayer",
        "PickUps": [ { "item": "#milk" }, { "LeftIkPoint": "#milk.transform" } ] } ] },
    { "name": "Dog", "components": [ { "type": "PlayerPickManager", "HaveRig": false, "PickUps": [ { "item": "#milk" } ] } ] }
  ] })");
  hd::ValidationRules rules;
  game::addCarryingRules(rules);
  std::vector<std::string> problems;
  for (const hd::ValidationProblem& p : hd::validateContent(content.root(), rules).problems) problems.push_back(p.text());
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/house.json: Table: tag: a Drop zone needs a GT_Pickup",
                          "scenes/house.json: Shelf: tag: a Collectable zone needs a GT_Pickup",
                          "scenes/house.json: Mom: PlayerPickManager.LefthandRig: a PlayerPickManager with HaveRig needs its LefthandRig",
                          "scenes/house.json: Mom: PlayerPickManager.PickUps[1].item: every carriable item needs its in-hand copy",
                      }));
}

}  // namespace
