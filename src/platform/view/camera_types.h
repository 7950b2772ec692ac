// Registers what a window draws a scene with (Camera, Light, Shape) and their scene fields with the type
// registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerCameraTypes();

}  // namespace hd
