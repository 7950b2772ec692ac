// Registers the third-person character and car physics packages' components (CharacterController,
// ThirdPersonCamera, CarController, CarCamera) and their scene fields with the type registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerCharacterCarTypes();

}  // namespace hd
