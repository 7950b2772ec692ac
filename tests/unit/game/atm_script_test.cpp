// The ATM mini-game as a table of key sequences: what the status line, the echo, the result panel and
// the balance show after each, and when the log-out ends the mini-game and completes the task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interactions/atm_script.h"
#include "level_world.h"
#include "platform/ui/ui_text.h"

using leveltest::LevelWorld;

namespace {

struct ATMWorld : LevelWorld {
  hd::Ref<game::ATMScript> atm;
  hd::Ref<hd::Text> status, echo, result;
  hd::ObjectRef panel;

  ATMWorld() : LevelWorld(2) {
    status = engine.createObject("Status", atmScreen.get())->addComponent<hd::Text>();
    echo = engine.createObject("Echo", atmScreen.get())->addComponent<hd::Text>();
    panel = engine.createObject("ResultPanel", atmScreen.get());
    panel->setActive(false);
    result = engine.createObject("Result", panel.get())->addComponent<hd::Text>();
    atm = atmScreen->addComponent<game::ATMScript>();
    atm->statusText = status;
    atm->inputField = echo;
    atm->withdrawStatusText = result;
    atm->WithDrawnCashScreen = panel;
    play();
    atmScreen->setActive(true);  // as the ATM zone opens it
    step();
  }

  /// Digits press keys, C the clear key, E enter, L the panel's log-out, W waits 2.6 s.
  void press(const std::string& keys) {
    for (char k : keys) {
      if (k >= '0' && k <= '9') atm->GetInputKey(k - '0');
      if (k == 'C') atm->ClearText();
      if (k == 'E') atm->Enter();
      if (k == 'L') atm->LogOut();
      if (k == 'W') step(130);
      step();
    }
  }
};

const std::string kPinPrompt = "Enter Your 4 digit PIN";
const std::string kBalance5000 = "Enter Amount !   Balance is: 5000 $.";
const std::string kProcessing = "Processing . . .";

TEST(ATMScript, KeySequencesLeadToTheirTextsAndStates) {
  struct Case {
    const char* keys;
    std::string status, echo;
    bool loggedIn = false;
    bool panel = false;
    std::string result = "";
    int balance = 5000;
  };
  const std::vector<Case> cases = {
      {"", kPinPrompt, ""},
      {"12", kPinPrompt, "**"},
      {"4862EW", kBalance5000, "", true},
      {"04862EW", kBalance5000, "", true},     // numbers are compared: leading zeros do not count
      {"0004862EW", kBalance5000, "", true},
      {"1111E", kProcessing, "****"},          // during the check
      {"1111EW", "Wrong PIN, Enter Again . . .", ""},
      {"4862E5W", "Wrong PIN, Enter Again . . .", ""},  // a key during the check joins the PIN checked
      {"1111EW4862EW", kBalance5000, "", true},
      {"EW", kProcessing, ""},                 // nothing typed: the check stops, nothing changes
      {"99999999999EW", kProcessing, "***********"},   // above the int range: likewise
      {"4862EW12", kBalance5000, "12", true},
      {"4862EW12C", kBalance5000, "", true},
      {"4862EWL", kBalance5000, "", true},     // no withdrawal yet: the prompt is redrawn
      {"4862EW6000EW", kProcessing, "6000", true, true, "Enter Amount below than : $5000"},
      {"4862EW6000EWL", kBalance5000, "6000", true, false, "Enter Amount below than : $5000"},
      {"4862EW6000EWL1", kBalance5000, "60001", true, false, "Enter Amount below than : $5000"},
      {"4862EW5000EW", kProcessing, "5000", true, true,
       "Congratulations ! You Withdraw Amount of $5000 ! And Remaining Balance is : $0", 0},
      {"4862EW1200EW", kProcessing, "1200", true, true,
       "Congratulations ! You Withdraw Amount of $1200 ! And Remaining Balance is : $3800", 3800},
      // Two presses of Enter start two withdrawals; both subtract while the balance allows.
      {"4862EW1000EEW", kProcessing, "1000", true, true,
       "Congratulations ! You Withdraw Amount of $1000 ! And Remaining Balance is : $3000", 3000},
      {"4862EW3000EEW", kProcessing, "3000", true, true, "Enter Amount below than : $2000", 2000},
      {"L", kPinPrompt, ""},                   // logged out: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ATMWorld w;
    w.press(c.keys);
    EXPECT_EQ(w.status->text(), c.status);
    EXPECT_EQ(w.echo->text(), c.echo);
    EXPECT_EQ(w.atm->isLoggedIn, c.loggedIn);
    EXPECT_EQ(w.panel->activeSelf(), c.panel);
    EXPECT_EQ(w.result->text(), c.result);
    EXPECT_EQ(w.atm->Balance, c.balance);
    EXPECT_TRUE(w.atmScreen->activeSelf()) << "only the final log-out hides the screen";
    EXPECT_EQ(w.level->TaskCount, 0);
  }
}

TEST(ATMScript, LoggingOutAfterAWithdrawalHidesTheScreenAndCompletesTheTaskOnce) {
  for (const char* keys : {"4862EW0EWL", "4862EW6000EWLC5000EWL"}) {  // drawing 0 allows it too
    SCOPED_TRACE(keys);
    ATMWorld w;
    w.press(keys);
    w.step(2);
    EXPECT_FALSE(w.atmScreen->activeSelf());
    EXPECT_FALSE(w.atm->isLoggedIn);
    EXPECT_EQ(w.status->text(), kPinPrompt);
    EXPECT_EQ(w.echo->text(), "");
    EXPECT_EQ(w.level->TaskCount, 1);
  }
}

TEST(ATMScript, ThePinIsNeverWrittenToTheLog) {
  ATMWorld w;
  w.press("77314EW");
  w.press("EW");  // the empty entry's warning names no digits either
  for (const std::string& line : w.lines()) EXPECT_EQ(line.find("77314"), std::string::npos) << line;
}

}  // namespace
