// The authoring requirements of levels that the game code does not check at run time, as validator
// rules: each flag of a task that places something needs that thing's spawn point; the manager's
// levels start switched off; a task whose content holds a goal to go to has a HUD marker; in a scene with a level clock every level with tasks names it; the level
// clock needs its text and the screen fader its image.
#pragma once

namespace hd {
class ValidationRules;
}

namespace game {

void addCoreRules(hd::ValidationRules& rules);

}  // namespace game
