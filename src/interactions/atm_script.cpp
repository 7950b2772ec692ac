/*
 * Keys collect as text in pin or amount, depending on isLoggedIn, and Enter starts the matching
 * timed check. A correct PIN switches the keypad to amounts; a withdrawal then opens the result
 * panel and, if it succeeded, sets allowLogout. LogOut reads that flag to choose between closing
 * the panel and finishing the level task. ClearText is the shared reset, and picks its status line
 * from isLoggedIn.
 */
#include "interactions/atm_script.h"

#include <charconv>
#include <fmt/format.h>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {

constexpr double kProcessingSeconds = 2.5;
constexpr const char* kPinPrompt = "Enter Your 4 digit PIN";
constexpr const char* kProcessing = "Processing . . .";
constexpr const char* kWrongPin = "Wrong PIN, Enter Again . . .";

/// The digits as a signed 32-bit decimal number; nothing when they are absent, empty, not all a
/// number or beyond the range.
std::optional<int> parseNumber(const std::optional<std::string>& digits) {
  if (!digits || digits->empty()) return std::nullopt;
  int value = 0;
  const char* end = digits->data() + digits->size();
  auto [stop, ec] = std::from_chars(digits->data(), end, value);
  // Both tests are needed: ec catches text that does not start with a number and values out of
  // range, such as 2147483648, while stop short of end catches trailing characters, as in "12a".
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void ATMScript::onStart() { ClearText(); }

std::string ATMScript::loggedInStatus() const { return fmt::format("Enter Amount !   Balance is: {} $.", Balance); }

void ATMScript::ClearText() {
  // isLoggedIn has to be up to date before this call, since it decides between the balance line
  // and the PIN prompt.
  statusText->setText(isLoggedIn ? loggedInStatus() : kPinPrompt);
  pin.reset();
  amount.reset();
  inputField->setText("");
}

void ATMScript::GetInputKey(int value) {
  const std::string digit = std::to_string(value);
  if (isLoggedIn) {
    // An absent entry counts as empty text, so keys 5, 0, 0 build "5", "50", "500".
    amount = amount.value_or("") + digit;
    UpdateInputField(digit);
  } else {
    pin = pin.value_or("") + digit;
    UpdateInputField("*");
  }
}

void ATMScript::UpdateInputField(const std::string& value) { inputField->setText(inputField->text() + value); }

void ATMScript::Enter() {
  if (isLoggedIn)
    startSequence(WithDrawRequest(), "WithDrawRequest");
  else
    startSequence(CheckCredentials(), "CheckCredentials");
}

hd::Sequence ATMScript::CheckCredentials() {
  statusText->setText(kProcessing);
  co_await hd::waitSeconds(kProcessingSeconds);
  std::optional<int> typed = parseNumber(pin);
  if (!typed) {
    // The typed keys are left as they are; the PIN itself never goes to the log.
    engine().log().warning("ATMScript.CheckCredentials: the PIN typed is not a number of at most 10 digits");
    co_return;
  }
  if (*typed == secretPin) {
    // Set before ClearText, which also empties the echo so that the asterisks do not run into the
    // amount.
    isLoggedIn = true;
    ClearText();
    statusText->setText(loggedInStatus());
  } else {
    ClearText();
    // Written after ClearText, which would otherwise replace it with the plain prompt.
    statusText->setText(kWrongPin);
  }
}

hd::Sequence ATMScript::WithDrawRequest() {
  statusText->setText(kProcessing);
  co_await hd::waitSeconds(kProcessingSeconds);
  std::optional<int> requested = parseNumber(amount);
  if (!requested) {
    engine().log().warning("ATMScript.WithDrawRequest: the amount typed is not a number of at most 10 digits");
    co_return;
  }
  // The full balance may be taken: with 5000 left, 5000 passes and leaves 0, while 5001 is
  // refused.
  if (*requested > Balance) {
    withdrawStatusText->setText(fmt::format("Enter Amount below than : ${}", Balance));
  } else {
    Balance -= *requested;
    allowLogout = true;
    withdrawStatusText->setText(fmt::format(
        "Congratulations ! You Withdraw Amount of ${} ! And Remaining Balance is : ${}", *requested, Balance));
  }
  // The panel opens for a refusal as well as a success; only an unreadable amount returns before
  // this.
  WithDrawnCashScreen->setActive(true);
}

void ATMScript::LogOut() {
  if (!isLoggedIn) return;
  // Only a successful withdrawal gets past here to end the task. After a refusal the code below
  // closes the panel and the player stays logged in.
  if (allowLogout) {
    isLoggedIn = false;
    ClearText();
    GameManager::Instance->ATMScreen->setActive(false);
    GameManager::Instance->NextTask();
    return;
  }
  statusText->setText(loggedInStatus());
  allowLogout = false;
  WithDrawnCashScreen->setActive(false);
}

}  // namespace game
