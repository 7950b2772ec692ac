// Registers Camera and Light and their scene fields with the type registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerCameraTypes();

}  // namespace hd
