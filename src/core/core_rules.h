// The authoring requirements of levels that the game code does not check at run time, as validator
// rules: each flag of a task that places something needs that thing's spawn point.
#pragma once

namespace hd {
class ValidationRules;
}

namespace game {

void addCoreRules(hd::ValidationRules& rules);

}  // namespace game
