#include "platform/packages/hud_navigation.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"

namespace hd {

std::optional<float> HudNavigation::distanceFromPlayer(const SceneObject& target) const {
  const SceneObject* player = playerController.get();
  if (!player) return std::nullopt;
  return glm::distance(player->transform().position(), target.transform().position());
}

Ref<HudNavigation> findHudNavigation(const Engine& engine) { return engine.findComponent<HudNavigation>(); }

}  // namespace hd
