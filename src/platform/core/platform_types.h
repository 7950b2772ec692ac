// Registers every component type the engine itself provides (UI, cameras and lights, audio,
// animation, physics, navigation) and those of its package stand-ins (virtual input, HUD navigation,
// character and car) with the type registry. Call once at start-up, before loading scenes; calling
// again is harmless.
#pragma once

namespace hd {

void registerPlatformTypes();

}  // namespace hd
