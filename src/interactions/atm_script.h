// The ATM mini-game on the gameplay scene's ATM screen: a keypad, a masked PIN entry, an amount entry,
// two processing waits, a result panel, and the log-out that hides the screen and completes the task.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/ui_text.h"

namespace game {

class ATMScript : public hd::Component {
 public:
  /// Digits typed while logged out; absent when nothing is typed.
  std::optional<std::string> pin;
  /// Digits typed while logged in; absent when nothing is typed.
  std::optional<std::string> amount;
  /// The screen's status line.
  hd::Ref<hd::Text> statusText;
  /// The result line on the result panel.
  hd::Ref<hd::Text> withdrawStatusText;
  /// Echo of the keys: "*" per PIN key, the digits themselves for the amount.
  hd::Ref<hd::Text> inputField;
  /// The PIN that logs in (compared as a number, so leading zeros do not count).
  int secretPin = 4862;
  /// Whole dollars; a withdrawal never takes it below 0.
  int Balance = 5000;
  /// Between a correct PIN and the final log-out.
  bool isLoggedIn = false;
  /// The result panel that holds withdrawStatusText.
  hd::ObjectRef WithDrawnCashScreen;

  /// Shows the PIN prompt.
  void onStart() override;

  // Bound to the screen's buttons.
  /// A keypad key; `value` is its digit.
  void GetInputKey(int value);
  /// The clear key: the prompt again, entries emptied.
  void ClearText();
  /// The enter key: checks the PIN, or asks for the amount when logged in.
  void Enter();
  /// Closes the result panel, or ends the mini-game after a successful withdrawal.
  void LogOut();

  /// Appends `value` to the echo.
  void UpdateInputField(const std::string& value);

 private:
  hd::Sequence CheckCredentials();
  hd::Sequence WithDrawRequest();
  /// "Enter Amount !   Balance is: <balance> $."
  std::string loggedInStatus() const;

  /// Set by a successful withdrawal; lets LogOut end the mini-game.
  bool allowLogout = false;
};

}  // namespace game
