#include "render/ui/hud_marker_layout.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <glm/geometric.hpp>

#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/packages/hud_marker.h"
#include "platform/packages/hud_navigation.h"
#include "platform/core/scene_object.h"
#include "render/gl/frame_scene.h"

namespace hd {
namespace {

// Clip w at or below this is on the camera's plane or behind it.
constexpr float kBehind = 1e-4f;

const Camera* markerCamera(const Engine& engine) {
  if (Ref<HudNavigation> nav = findHudNavigation(engine))
    if (const Camera* c = nav->playerCamera.get(); c && c->enabled() && c->object().activeInHierarchy()) return c;
  const std::vector<Ref<Camera>> cameras = camerasInDrawOrder(engine);
  return cameras.empty() ? nullptr : cameras.back().get();
}

}  // namespace

glm::mat4 cameraViewProjection(const Camera& camera, float aspect) {
  const CameraView v = cameraView(camera, aspect);
  return v.projection * v.view;
}

MarkerPlacement placeMarker(const glm::mat4& viewProjection, const glm::vec3& world, float width, float height,
                            float inset) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  const glm::vec2 half{width / 2, height / 2};
  // How far from the centre a marker may go on each axis; none on a screen narrower than the inset.
  const glm::vec2 room = glm::max(half - glm::vec2(inset), glm::vec2(0.0f));
  if (clip.w > kBehind) {
    const glm::vec2 at = half + glm::vec2(clip.x, clip.y) / clip.w * half;
    if (std::abs(at.x - half.x) <= room.x && std::abs(at.y - half.y) <= room.y) return {at, false, {0.0f, 0.0f}};
  }
  // The clip x and y point from the screen's centre toward the object whichever side of the camera it
  // is on (the division by w only scales them), so one rule pins both.
  glm::vec2 toward = glm::vec2(clip.x, clip.y) * half;
  if (glm::length(toward) < 1e-6f) toward = {0.0f, -1.0f};
  toward = glm::normalize(toward);
  float reach = std::numeric_limits<float>::max();
  if (std::abs(toward.x) > 1e-6f) reach = std::min(reach, room.x / std::abs(toward.x));
  if (std::abs(toward.y) > 1e-6f) reach = std::min(reach, room.y / std::abs(toward.y));
  return {half + toward * reach, true, toward};
}

std::string distanceText(float metres) {
  return fmt::format("{} m", std::lround(std::max(0.0f, metres)));
}

HudOverlay layOutHud(const Engine& engine, float width, float height, float scale) {
  HudOverlay overlay;
  const Camera* camera = markerCamera(engine);
  if (!camera || width <= 0.0f || height <= 0.0f) return overlay;
  const glm::mat4 vp = cameraViewProjection(*camera, width / height);

  Ref<HudNavigation> nav = findHudNavigation(engine);
  const float icon = kHudMarkerIconSize * scale;
  for (const Ref<HudMarker>& marker : engine.findComponents<HudMarker>()) {
    if (!marker->enabled()) continue;
    const SceneObject& target = marker->object();
    HudMarkerDraw draw{placeMarker(vp, target.transform().position(), width, height, icon), icon, marker->icon,
                       marker->color, {}, kHudMarkerFontSize * scale};
    if (marker->showDistance && nav)
      if (std::optional<float> d = nav->distanceFromPlayer(target)) draw.distance = distanceText(*d);
    overlay.markers.push_back(std::move(draw));
  }
  return overlay;
}

}  // namespace hd
