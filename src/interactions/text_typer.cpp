#include "interactions/text_typer.h"

#include "interactions/conversation_controller.h"
#include "platform/text/unicode.h"

namespace game {

void TextTyper::onActivate() {
  TextObj->setUtf16({});
  // Without a message (consumed by an earlier activation) the text stays empty.
  if (OnStart && message) {
    messageArray = hd::utf8ToUtf16(*message);
    message.reset();
    startSequence(Type(), "Type");
  }
}

void TextTyper::ResetText(const std::optional<std::string>& _message) {
  message.reset();
  TextObj->setUtf16({});
  if (!_message) return;
  message = _message;
  messageArray = hd::utf8ToUtf16(*_message);
  startSequence(Type(), "Type");
}

void TextTyper::ResetText(const std::string& _message) { ResetText(std::optional<std::string>(_message)); }

void TextTyper::appendUnit(size_t position) {
  std::u16string shown = TextObj->utf16();
  shown.push_back(messageArray[position]);
  TextObj->setUtf16(std::move(shown));
}

hd::Sequence TextTyper::Type() {
  // The length is read at every step: a later ResetText replaces the units under a running sequence.
  for (size_t position = 0; position < messageArray.size(); ++position) {
    appendUnit(position);
    co_await hd::waitSeconds(typingDelay);
  }
  if (!conversation) co_return;
  co_await hd::waitSeconds(conversation->ConversationDelay);
  // A conversation destroyed during the pause is not called either.
  if (conversation) conversation->GetNextMessage();
}

hd::Sequence TextTyper::TypeSpecialMessage() {
  for (size_t position = 0; position < messageArray.size(); ++position) {
    appendUnit(position);
    co_await hd::waitSeconds(typingDelay);
  }
}

}  // namespace game
