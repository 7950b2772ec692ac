// A small gameplay world for task-content tests: a GameManager playing one level whose tasks each
// have their own content object, a physics system, the audio service with its pick-up sound, and a
// character (a kinematic sphere, a moving object for the sensor pass) that carries a CheckLevelTask
// and walks into zones one physics step at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/check_level_task.h"
#include "core/game_manager.h"
#include "core/game_statics.h"
#include "core/level_handler.h"
#include "frontend/sounds_controller.h"
#include "../engine_fixture.h"
#include "interactions/gt_pickup.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_silent_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace leveltest {

/// One frame with exactly one physics step.
constexpr double kStep = 0.02;

struct LevelWorld : hdtest::TestEngine {
  hd::SceneObject* managerObject = nullptr;
  hd::Ref<game::GameManager> manager;
  hd::Ref<game::LevelHandler> level;
  hd::ObjectRef atmScreen;
  hd::SceneObject* character = nullptr;
  hd::Ref<game::CheckLevelTask> trigger;
  hd::AudioSystem* audio = nullptr;

  /// A level of `tasks` tasks; task i's content is the inactive root "Task<i>".
  explicit LevelWorld(int tasks) {
    game::resetGameStatics();
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    audio = static_cast<hd::AudioSystem*>(&engine.addSystem(std::make_unique<hd::AudioSystem>()));
    audio->library().add("pickup", 1.0);
    hd::SceneObject& sounds = *engine.createObject("Sounds");
    auto service = sounds.addComponent<game::SoundsController>();
    service->MusicPlayer = engine.createObject("Music", &sounds)->addComponent<hd::AudioSource>();
    service->ButtonSfxPlayer = engine.createObject("Sfx", &sounds)->addComponent<hd::AudioSource>();
    service->pickupSfx = "pickup";
    managerObject = engine.createObject("GameManager").get();
    manager = managerObject->addComponent<game::GameManager>();
    atmScreen = engine.createObject("ATMScreen");
    atmScreen->setActive(false);
    manager->ATMScreen = atmScreen;
    hd::ObjectRef levelObject = engine.createObject("Level");
    levelObject->setActive(false);
    level = levelObject->addComponent<game::LevelHandler>();
    for (int i = 0; i < tasks; ++i) {
      game::LevelTask t;
      t.Tasks = engine.createObject("Task" + std::to_string(i));
      t.Tasks->setActive(false);
      level->_LevelTask.push_back(t);
    }
    manager->Gamelevels = {level};

    character = engine.createObject("Mom").get();
    character->transform().setPosition(kAway);
    character->addComponent<hd::SphereCollider>()->radius = 0.4f;
    character->addComponent<hd::RigidBody>()->isKinematic = true;
  }

  /// Puts CheckLevelTask on the character (after any PlayerPickManager, which it finds before its
  /// first frame), then presses Go: task 0 is current after this.
  void play() {
    trigger = character->addComponent<game::CheckLevelTask>();
    step();
    manager->Init();
    step();
    ASSERT_EQ(level->TaskCount, 0);
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine.runFrame(kStep);
      for (const hd::AudioVoice& v : static_cast<const hd::SilentAudioDevice&>(audio->device()).voices())
        if (v.clip->name == "pickup") pickupVoices.insert(v.id);
    }
  }
  /// How many times the pick-up sound has started so far (each play is a voice of its own).
  size_t pickupSounds() const { return pickupVoices.size(); }
  /// Task i's content object.
  hd::SceneObject& content(int task) { return *level->_LevelTask[static_cast<size_t>(task)].Tasks; }

  /// A box trigger zone of size 2 at `at`, under `parent` (a task's content) or a root.
  hd::SceneObject& zone(const std::string& name, const std::string& tag, glm::vec3 at, hd::SceneObject* parent = nullptr) {
    hd::SceneObject& z = *engine.createObject(name, parent);
    z.setTag(tag);
    z.transform().setPosition(at);
    auto box = z.addComponent<hd::BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    return z;
  }
  hd::SceneObject& pickupZone(const std::string& name, const std::string& tag, glm::vec3 at, hd::SceneObject* parent,
                              int index, hd::ObjectRef worldCopy, int left, int right) {
    hd::SceneObject& z = zone(name, tag, at, parent);
    auto p = z.addComponent<game::GT_Pickup>();
    p->ObjectIndex = index;
    p->ObjectToDeactive = worldCopy;
    p->leftArmWeight = left;
    p->rightArmWeight = right;
    return z;
  }

  /// Walks the character into `zone` (one physics step), then out again (another).
  void visit(hd::SceneObject& zone) {
    character->transform().setPosition(zone.transform().position());
    step();
    character->transform().setPosition(kAway);
    step();
  }

  static constexpr glm::vec3 kAway{-50, 0, 0};

 private:
  std::set<uint64_t> pickupVoices;
};

}  // namespace leveltest
