/*
 * The conversation advances by callback: this class hands a line to the typer, and GetNextMessage
 * moves on to the next one. Each call raises dialogueCount, swaps the shot and the two animations,
 * then either types the new line or completes the level task.
 */
#include "interactions/conversation_controller.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace game {

bool ConversationController::hasLine() const {
  return dialogueCount >= 0 && static_cast<size_t>(dialogueCount) < Dialogues.size();
}

void ConversationController::onStart() {
  Cam1->setActive(true);
  Cam2->setActive(false);
  GameManager::Instance->HideAllPlayers();
  if (!hasLine()) {
    // Nothing to say: the task ends as after a last line, so that the level does not stand still.
    engine().log().warning(
        "ConversationController on '{}': Dialogues has no line at dialogueCount {} (it holds {}); the "
        "conversation ends at once",
        object().path(), dialogueCount, Dialogues.size());
    GameManager::Instance->NextTask();
    return;
  }
  Typer->ResetText(Dialogues[static_cast<size_t>(dialogueCount)]);
}

void ConversationController::GetNextMessage() {
  ++dialogueCount;
  // The active shot decides who speaks next, not whether the line number is odd or even, so lines
  // always alternate between the two speakers.
  if (Cam1->activeInHierarchy()) {
    Cam2->setActive(true);
    Cam1->setActive(false);
    Player2_anim->setTrigger("Talk");
    Player1_anim->setTrigger("Idle");
  } else {
    Cam1->setActive(true);
    Cam2->setActive(false);
    Player1_anim->setTrigger("Talk");
    Player2_anim->setTrigger("Idle");
  }
  if (hasLine())
    Typer->ResetText(Dialogues[static_cast<size_t>(dialogueCount)]);
  else
    GameManager::Instance->NextTask();
}

}  // namespace game
