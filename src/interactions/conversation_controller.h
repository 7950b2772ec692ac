// A scripted conversation between two characters inside a level task: hides the player characters,
// has a TextTyper type its lines one after another, cuts between two camera shots with talk and idle
// animations line by line, and completes the level task after the last line.
#pragma once

#include <string>
#include <vector>

#include "interactions/text_typer.h"
#include "platform/animation/animation_animator.h"
#include "platform/core/component.h"

namespace game {

class ConversationController : public hd::Component {
 public:
  /// The first speaker; gets the triggers "Talk" and "Idle".
  hd::Ref<hd::Animator> Player1_anim;
  /// The second speaker; the same triggers.
  hd::Ref<hd::Animator> Player2_anim;
  /// The shot of the first speaker, active during the first line.
  hd::ObjectRef Cam1;
  /// The shot of the second speaker.
  hd::ObjectRef Cam2;
  /// Types the lines; its `conversation` must point back here, or the conversation stays on its first line.
  hd::Ref<TextTyper> Typer;
  /// The lines, in the order spoken.
  std::vector<std::string> Dialogues;
  /// Seconds of game time between a fully typed line and the next; read by the typer.
  float ConversationDelay = 0.5f;
  /// The line being shown. Starts at its authored value and only counts up.
  int dialogueCount = 0;

  /// Starts the conversation: the first shot, the players hidden, the line at `dialogueCount` typed.
  void onStart() override;

  /// Moves on to the next line with the other shot, or completes the level task after the last line.
  void GetNextMessage();

 private:
  /// Whether `Dialogues` holds a line at `dialogueCount`.
  bool hasLine() const;
};

}  // namespace game
