/*
 * Polls the manager's message every frame and writes the text only when it differs; no manager
 * counts as no message.
 */
#include "core/objective_line.h"

#include "core/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_text.h"

namespace game {

void ObjectiveLine::onFrame() {
  std::string message;
  if (GameManager::Instance && GameManager::Instance->TempMessage) message = *GameManager::Instance->TempMessage;
  hd::SceneObject* on = Line ? Line.get() : &object();
  if (hd::Ref<hd::Text> text = on->getComponent<hd::Text>(); text && text->text() != message) text->setText(message);
  // Equal values mean the pill is wrong: shown without a text, or hidden with one.
  if (Pill && Pill->activeSelf() == message.empty()) Pill->setActive(!message.empty());
}

}  // namespace game
