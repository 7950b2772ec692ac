/*
 * Describes the package's three component types to the shared type registry, tying each field name
 * to a member pointer. HudPlayerController is added without fields, since its enabled flag is all
 * it carries.
 */
#include "platform/packages/hud_navigation_types.h"

#include "platform/packages/hud_marker.h"
#include "platform/packages/hud_navigation.h"
#include "platform/packages/hud_player_controller.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerHudNavigationTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<HudNavigation>("HudNavigation")
      .field("playerCamera", &HudNavigation::playerCamera)
      .field("playerController", &HudNavigation::playerController)
      .field("markerCanvas", &HudNavigation::markerCanvas);
  r.add<HudPlayerController>("HudPlayerController");
  r.add<HudMarker>("HudMarker")
      .field("icon", &HudMarker::icon)
      .field("color", &HudMarker::color)
      .field("showDistance", &HudMarker::showDistance);
}

}  // namespace hd
