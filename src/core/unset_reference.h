// References a scene may leave out that the game can do without: a panel, a character of a spawn
// point, an IK target, a scene-wide service. The game skips an absent one and names it in one warning,
// the first time each component skips each field, so a scene's author finds what was left out without
// a line every frame.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace game {

/// Writes "<Type> on '<path>': <field> is not set; skipped" the first time `owner` skips `field`.
void warnUnset(const hd::Component& owner, std::string_view field);

/// Whether the handle `target` names something; when not, warns as warnUnset does.
template <class Handle>
bool present(const Handle& target, const hd::Component& owner, std::string_view field) {
  if (target) return true;
  warnUnset(owner, field);
  return false;
}

/// Switches the object of `owner`'s field `field` on or off; one left unset is skipped, with the warning.
void setActive(const hd::Component& owner, const hd::ObjectRef& object, std::string_view field, bool active);

/// Forgets which fields were named, so that a new launch names them again.
void resetUnsetWarnings();

}  // namespace game
