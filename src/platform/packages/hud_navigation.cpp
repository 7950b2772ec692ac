#include "platform/packages/hud_navigation.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/packages/hud_marker.h"
#include "platform/packages/hud_player_controller.h"

namespace hd {

std::optional<float> HudNavigation::distanceFromPlayer(const SceneObject& target) const {
  const SceneObject* player = playerController.get();
  // The controller named here is switched off while another character is played (the game switches
  // characters without telling the service): the object marked as the player's now stands in for it.
  if (!player || !player->activeInHierarchy())
    if (Ref<HudPlayerController> marked = findEnabledPlayerController(engine())) player = &marked->object();
  if (!player) return std::nullopt;
  return glm::distance(player->transform().position(), target.transform().position());
}

Ref<HudNavigation> findHudNavigation(const Engine& engine) { return engine.findComponent<HudNavigation>(); }

void registerHudNavigationTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<HudNavigation>("HudNavigation")
      .field("playerCamera", &HudNavigation::playerCamera)
      .field("playerController", &HudNavigation::playerController)
      .field("markerCanvas", &HudNavigation::markerCanvas);
  r.add<HudPlayerController>("HudPlayerController");
  r.add<HudMarker>("HudMarker")
      .field("icon", &HudMarker::icon, FieldRole::SpriteName)
      .field("color", &HudMarker::color)
      .field("showDistance", &HudMarker::showDistance);
}

}  // namespace hd
