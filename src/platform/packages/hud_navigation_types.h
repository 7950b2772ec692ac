// Registers the HUD navigation package's scene types (HudNavigation, HudPlayerController, HudMarker)
// with the type registry.
#pragma once

namespace hd {

/// Call once at start-up, before any scene loads.
void registerHudNavigationTypes();

}  // namespace hd
