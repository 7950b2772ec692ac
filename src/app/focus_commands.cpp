#include "app/focus_commands.h"

#include <memory>

#include "app/level_focus.h"
#include "app/scenario_runner.h"

namespace hd {

void addFocusCommands(ScenarioRunner& runner) {
  // One window's focus for the run: a second `focus lost` while the game stands still does nothing, as
  // in the window. Standing still runs no frames there; here the next command simply goes on.
  auto focus = std::make_shared<FocusPause>();
  runner.addCommand("focus", [focus](ScenarioRunner& r, const ScenarioCommand& c) {
    if (c.args[0] == "lost")
      loseFocus(*focus, true, r.engine());
    else
      regainFocus(*focus, r.engine());
    return ScenarioRunner::Outcome::ok();
  });
}

}  // namespace hd
