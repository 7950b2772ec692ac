// The authoring requirements of watchers, traffic cars and the player's car that the game code does
// not check at run time, as validator rules: a watcher's first "Path" object is a waypoint and the
// watcher has its agent and animator; every waypoint names both neighbours; a traffic car has a route
// holding its start point, and an agent; the player's car has the manager's button and get-out point.
#pragma once

namespace hd {
class ValidationRules;
}

namespace game {

void addActorsRules(hd::ValidationRules& rules);

}  // namespace game
