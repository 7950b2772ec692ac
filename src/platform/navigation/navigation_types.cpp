/*
 * Enters NavAgent in the shared type registry, tying each of its six tunable fields to a string
 * name through a member pointer, with radius and height last.
 */
#include "platform/navigation/navigation_types.h"

#include "platform/navigation/nav_agent.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerNavigationTypes() {
  TypeRegistry::instance()
      .add<NavAgent>("NavAgent")
      .field("speed", &NavAgent::speed)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("acceleration", &NavAgent::acceleration)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height);
}

}  // namespace hd
