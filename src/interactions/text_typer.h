// A typewriter for UI text: shows a text one UTF-16 unit at a time, and, when it belongs to a
// conversation, hands over to it once a line is fully typed.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_text.h"

namespace game {

class ConversationController;

class TextTyper : public hd::Component {
 public:
  /// The conversation told when a text has been typed to its end; empty on typers that stand alone
  /// (the objective typer).
  hd::Ref<ConversationController> conversation;
  /// Typed on activation when `OnStart` is set; activation consumes it, `ResetText` sets it again.
  std::optional<std::string> message;
  /// Seconds of game time after each unit; 0 types one unit per frame.
  float typingDelay = 0.0f;
  /// Where the units are shown. Required.
  hd::Ref<hd::Text> TextObj;
  /// Type `message` when the scene object is activated.
  bool OnStart = false;

  /// Clears the text and, with `OnStart` and a `message`, types it.
  void onActivate() override;

  /// Clears the text and starts typing `_message` from its first unit; an absent text only clears.
  /// A typing sequence still running on this typer goes on, over the new units.
  void ResetText(const std::optional<std::string>& _message);
  /// The same for scene bindings, which pass a present text.
  void ResetText(const std::string& _message);

  /// Types `messageArray`, then reports to `conversation`. Started by activation and `ResetText`.
  hd::Sequence Type();
  /// Types `messageArray` and reports to no one.
  hd::Sequence TypeSpecialMessage();

 private:
  /// Appends the unit at `position` to the shown text.
  void appendUnit(size_t position);

  std::u16string messageArray;
};

}  // namespace game
