/*
 * Holds one set, shared by the whole program, of the fields already reported; warnUnset adds to
 * it, setActive reaches it through present, and resetUnsetWarnings empties it.
 */
#include "core/unset_reference.h"

#include <set>
#include <string>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace game {
namespace {

// The component's handle (engine, slot, generation: never the same for two components) and the field.
using Named = std::tuple<uint32_t, uint32_t, uint32_t, std::string>;

std::set<Named>& named() {
  static std::set<Named> fields;
  return fields;
}

}  // namespace

void warnUnset(const hd::Component& owner, std::string_view field) {
  const hd::SlotId id = owner.ref().id();
  // The insert is both test and record: .second is false when the same component and field are
  // already there, so a repeat returns before anything is logged.
  if (!named().emplace(id.engine, id.index, id.generation, std::string(field)).second) return;
  owner.engine().log().warning("{} on '{}': {} is not set; skipped", owner.typeName(), owner.object().path(), field);
}

void setActive(const hd::Component& owner, const hd::ObjectRef& object, std::string_view field, bool active) {
  if (present(object, owner, field)) object->setActive(active);
}

void resetUnsetWarnings() { named().clear(); }

}  // namespace game
