// Registers the physics component types (colliders, rigid body) with the type registry.
#pragma once

namespace hd {

void registerPhysicsTypes();

}  // namespace hd
