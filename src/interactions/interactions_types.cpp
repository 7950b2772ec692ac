/*
 * Describes the interaction components to the type registry and adds scene checks for the
 * references and values they rely on. registerInteractionsTypes runs five group functions; each
 * binds names to members in the shared registry, and four of them also add their validation rules
 * to the process-wide set. The rules look up written values by the same field names that are
 * registered here, so a renamed field has to change in both places.
 */
#include "interactions/interactions_types.h"

#include <fmt/format.h>

#include "interactions/atm_script.h"
#include "interactions/auto_rotate.h"
#include "interactions/carrying_rules.h"
#include "interactions/conversation_controller.h"
#include "interactions/door.h"
#include "interactions/door_trigger.h"
#include "interactions/drag_and_rotate.h"
#include "interactions/gt_pickup.h"
#include "interactions/pick_up.h"
#include "interactions/player_pick_manager.h"
#include "interactions/rotate_arround_object.h"
#include "interactions/siren_light.h"
#include "interactions/text_typer.h"
#include "interactions/trigger_animator.h"
#include "interactions/ui_blinker.h"
#include "platform/scene/scene_validator.h"
#include "platform/core/type_registry.h"

namespace game {

namespace {

void registerCarryingTypes(hd::TypeRegistry& r) {
  // PickUp is a plain record, not a component: it describes one entry of
  // PlayerPickManager::PickUps. The carrying rules look for its "item" key by this exact name.
  r.addRecord<PickUp>("PickUp")
      .field("item", &PickUp::item)
      .field("LeftIkPoint", &PickUp::LeftIkPoint)
      .field("RightIkPoint", &PickUp::RightIkPoint)
      .field("hudItem", &PickUp::hudItem);
  // The carrying rules ask for "RighthandRig", "LefthandRig" and "PickUps" by these strings, so a
  // new spelling here must be carried over to them.
  r.add<PlayerPickManager>("PlayerPickManager")
      .field("PickUps", &PlayerPickManager::PickUps)
      .field("RighthandRig", &PlayerPickManager::RighthandRig)
      .field("LefthandRig", &PlayerPickManager::LefthandRig)
      .field("RightArm", &PlayerPickManager::RightArm)
      .field("LeftArm", &PlayerPickManager::LeftArm)
      .field("HaveRig", &PlayerPickManager::HaveRig)
      .field("leftTarget", &PlayerPickManager::leftTarget)
      .field("RightTarget", &PlayerPickManager::RightTarget)
      .operation("PickItem", &PlayerPickManager::PickItem)
      .operation("DropItem", &PlayerPickManager::DropItem);
  r.add<GT_Pickup>("GT_Pickup")
      .field("ObjectIndex", &GT_Pickup::ObjectIndex)
      .field("ObjectToDeactive", &GT_Pickup::ObjectToDeactive)
      .field("leftArmWeight", &GT_Pickup::leftArmWeight)
      .field("rightArmWeight", &GT_Pickup::rightArmWeight);

  // Rules are added once per process: a second registration would report every problem twice.
  static const bool rulesAdded = [] {
    // The initialiser of a function-local static runs only on the first pass through the function,
    // so this call is not repeated if registration is. The returned true merely gives the static a
    // value.
    addCarryingRules(hd::ValidationRules::instance());
    return true;
  }();
  (void)rulesAdded;
}

void addConversationRules(hd::ValidationRules& rules) {
  // This looks at the written reference, so a TextTyper whose TextObj was left empty is found
  // without running the scene.
  rules.add("every TextTyper has a TextObj", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const TextTyper* typer : o.components<TextTyper>())
        if (o.written(*typer, "TextObj").is_null()) scene.report(o, "TextTyper.TextObj", "a TextTyper needs the Text it types into");
  });
  rules.add("every conversation starts on a line", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const ConversationController* talk : o.components<ConversationController>()) {
        // These are the bounds ConversationController::hasLine uses at run time, where a failure
        // ends the conversation at once. With three lines, 0 to 2 pass and 3 is reported; an empty
        // Dialogues fails even at the default of 0. The loaded members are read here instead of
        // the written values, so a count left at its default is checked too.
        if (talk->dialogueCount < 0 || static_cast<size_t>(talk->dialogueCount) >= talk->Dialogues.size())
          scene.report(o, "ConversationController.dialogueCount",
                       fmt::format("Dialogues has no line at {} (it holds {})", talk->dialogueCount, talk->Dialogues.size()));
        // ConversationController uses Typer without a null test as soon as it has a line to show,
        // so an empty reference has to be caught here.
        if (o.written(*talk, "Typer").is_null())
          scene.report(o, "ConversationController.Typer", "a conversation needs the TextTyper that types its lines");
      }
  });
}

void registerConversationTypes(hd::TypeRegistry& r) {
  // Both names first: each type's reference field names the other by its registered name.
  hd::TypeBuilder<TextTyper> typer = r.add<TextTyper>("TextTyper");
  // The builders are kept in variables so that fields can be added once both types have their
  // names. Chaining the fields straight onto the first add would name ConversationController
  // before it is registered.
  hd::TypeBuilder<ConversationController> talk = r.add<ConversationController>("ConversationController");
  // The cast on ResetText states the exact signature to bind, the one taking a string.
  typer.field("conversation", &TextTyper::conversation)
      .field("message", &TextTyper::message)
      .field("typingDelay", &TextTyper::typingDelay)
      .field("TextObj", &TextTyper::TextObj)
      .field("OnStart", &TextTyper::OnStart)
      .operation("ResetText", static_cast<void (TextTyper::*)(const std::string&)>(&TextTyper::ResetText));
  // dialogueCount is open to scene data, so a conversation can be authored to begin at a later
  // line, which is why its range is checked above.
  talk.field("Player1_anim", &ConversationController::Player1_anim)
      .field("Player2_anim", &ConversationController::Player2_anim)
      .field("Cam1", &ConversationController::Cam1)
      .field("Cam2", &ConversationController::Cam2)
      .field("Typer", &ConversationController::Typer)
      .field("Dialogues", &ConversationController::Dialogues)
      .field("ConversationDelay", &ConversationController::ConversationDelay)
      .field("dialogueCount", &ConversationController::dialogueCount)
      .operation("GetNextMessage", &ConversationController::GetNextMessage);

  // Rules are added once per process: a second registration would report every problem twice.
  static const bool rulesAdded = [] {
    addConversationRules(hd::ValidationRules::instance());
    return true;
  }();
  (void)rulesAdded;
}

void addATMRules(hd::ValidationRules& rules) {
  // ATMScript writes through these four references without testing them. statusText and inputField
  // are used at start, but the other two only once a withdrawal has been processed, so a missing
  // one could go unnoticed until late in play.
  rules.add("an ATMScript names its texts and its result panel", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const ATMScript* atm : o.components<ATMScript>())
        for (const char* field : {"statusText", "withdrawStatusText", "inputField", "WithDrawnCashScreen"})
          if (o.written(*atm, field).is_null())
            scene.report(o, std::string("ATMScript.") + field, "the ATM's screen needs it: its keys and checks write there");
  });
}

void registerATMTypes(hd::TypeRegistry& r) {
  // allowLogout is not registered, so scene data cannot preset it and it starts false. The
  // operations are the methods the screen's buttons call; a new key needs an entry here as well as
  // its method.
  r.add<ATMScript>("ATMScript")
      .field("pin", &ATMScript::pin)
      .field("amount", &ATMScript::amount)
      .field("statusText", &ATMScript::statusText)
      .field("withdrawStatusText", &ATMScript::withdrawStatusText)
      .field("inputField", &ATMScript::inputField)
      .field("secretPin", &ATMScript::secretPin)
      .field("Balance", &ATMScript::Balance)
      .field("isLoggedIn", &ATMScript::isLoggedIn)
      .field("WithDrawnCashScreen", &ATMScript::WithDrawnCashScreen)
      .operation("GetInputKey", &ATMScript::GetInputKey)
      .operation("ClearText", &ATMScript::ClearText)
      .operation("Enter", &ATMScript::Enter)
      .operation("LogOut", &ATMScript::LogOut);

  // Rules are added once per process: a second registration would report every problem twice.
  static const bool rulesAdded = [] {
    addATMRules(hd::ValidationRules::instance());
    return true;
  }();
  (void)rulesAdded;
}

void registerDoorTypes(hd::TypeRegistry& r) {
  // direction has to be authored as 1 or -1, since its default of 0 leaves the door still. A
  // ClosedRotation given in scene data does not last: Door::onStart replaces it with the door's
  // rotation at that moment.
  r.add<Door>("Door")
      .field("targetRotation", &Door::targetRotation)
      .field("ClosedRotation", &Door::ClosedRotation)
      .field("direction", &Door::direction);
  // Either door may stay empty, because DoorTrigger tests both before starting a swing; no rule is
  // needed for them.
  r.add<DoorTrigger>("DoorTrigger").field("Door_1", &DoorTrigger::Door_1).field("Door_2", &DoorTrigger::Door_2);
  // The names repeat the members' uneven capitals, as in "IstimeBasedtrigger", and scene data must
  // use the same spelling.
  r.add<TriggerAnimator>("TriggerAnimator")
      .field("_Animator", &TriggerAnimator::_Animator)
      .field("TriggerKey", &TriggerAnimator::TriggerKey)
      .field("IsTriggerKeyBased", &TriggerAnimator::IsTriggerKeyBased)
      .field("IstimeBasedtrigger", &TriggerAnimator::IstimeBasedtrigger)
      .field("delayTrigger", &TriggerAnimator::delayTrigger);
}

void addPropRules(hd::ValidationRules& rules) {
  rules.add("a UIBlinker pulses a WorldSprite on its own object", [](hd::CheckedScene& scene) {
    // The sprite must be on the same object: one on a parent or child does not satisfy the rule.
    // An object is reported once, however many blinkers it carries.
    for (const hd::CheckedObject& o : scene.objects())
      if (o.component<UIBlinker>() && !o.component<hd::WorldSprite>())
        scene.report(o, "UIBlinker", "a UIBlinker needs a WorldSprite on its object, whose alpha it pulses");
  });
  rules.add("a Siren_Light names both its lights", [](hd::CheckedScene& scene) {
    // Here each siren on an object is checked separately, and one with neither light gives two
    // reports, each naming its field.
    for (const hd::CheckedObject& o : scene.objects())
      for (const Siren_Light* siren : o.components<Siren_Light>())
        for (const char* field : {"Light1", "Light2"})
          if (o.written(*siren, field).is_null())
            scene.report(o, std::string("Siren_Light.") + field, "a siren switches both its lights in turn");
  });
}

void registerPropTypes(hd::TypeRegistry& r) {
  r.add<UIBlinker>("UIBlinker")
      .field("minAlpha", &UIBlinker::minAlpha)
      .field("repeating_Delay", &UIBlinker::repeating_Delay)
      .field("currentAlpha", &UIBlinker::currentAlpha)
      .field("fadeIn", &UIBlinker::fadeIn);
  r.add<Siren_Light>("Siren_Light")
      .field("speed", &Siren_Light::speed)
      .field("Light1", &Siren_Light::Light1)
      .field("Light2", &Siren_Light::Light2)
      .operation("LightOn", &Siren_Light::LightOn);
  // Lets scene data give the rotation space as "Self" or "World". It comes before AutoRotate,
  // whose _RotSpace field has this type. A value added to the enum needs a name here too.
  r.addEnum<RotationalSpace>("RotationalSpace", {{"Self", RotationalSpace::Self}, {"World", RotationalSpace::World}});
  r.add<AutoRotate>("AutoRotate")
      .field("_RotSpace", &AutoRotate::_RotSpace)
      .field("Axis", &AutoRotate::Axis)
      .field("speed", &AutoRotate::speed);
  r.add<RotateArroundObject>("RotateArroundObject")
      .field("target", &RotateArroundObject::target)
      .field("speed", &RotateArroundObject::speed);
  r.add<DragAndRotate>("DragAndRotate")
      .field("canRotate", &DragAndRotate::canRotate)
      .field("rotationSpeed", &DragAndRotate::rotationSpeed);

  // Rules are added once per process: a second registration would report every problem twice.
  static const bool rulesAdded = [] {
    // Rules go to the shared ValidationRules instance, not to the registry passed in, so the guard
    // counts once per process even if another registry were given.
    addPropRules(hd::ValidationRules::instance());
    return true;
  }();
  (void)rulesAdded;
}

}  // namespace

void registerInteractionsTypes() {
  hd::TypeRegistry& r = hd::TypeRegistry::instance();
  // Each group completes its own types, and the two that refer to each other, TextTyper and
  // ConversationController, are registered together inside one group. A new component belongs in
  // one of these groups, or in a new one called from here.
  registerConversationTypes(r);
  registerCarryingTypes(r);
  registerATMTypes(r);
  registerDoorTypes(r);
  registerPropTypes(r);
}

}  // namespace game
