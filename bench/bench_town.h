// A generated town for the benchmarks that walk or drive agents over a navigation mesh: blocks of
// 25 m, a 6 m road (a 5 cm deck on the ground) along two sides of each, four houses of 8 x 8 m on the
// rest, 4 to 15 m tall (their flat roofs are walkable too, as Recast sees them).
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_build.h"

namespace hd::bench {

constexpr float kBlock = 25.0f;
constexpr float kRoad = 6.0f;

inline void addBox(SceneBuild& b, const char* name, const glm::vec3& center, const glm::vec3& size) {
  SceneObject& o = b.create(name);
  o.transform().setPosition(center);
  auto box = std::make_unique<BoxCollider>();
  box->size = size;
  o.addComponent(std::move(box), 0, nullptr);
}

/// The centre line of road `i` (0 to `blocks`) across a town of `blocks` blocks, x or z.
inline float roadLine(int blocks, int i) {
  const float side = kBlock * static_cast<float>(blocks);
  return -side / 2 + kBlock * static_cast<float>(i) + (i == blocks ? -kRoad / 2 : kRoad / 2);
}

/// A town of `blocks` x `blocks` blocks, centred on the origin.
inline SceneBuild makeTown(int blocks) {
  SceneBuild b;
  const float side = kBlock * static_cast<float>(blocks);
  const float start = -side / 2;
  addBox(b, "Ground", {0, -0.5f, 0}, {side, 1, side});
  for (int i = 0; i <= blocks; ++i) {
    const float at = roadLine(blocks, i);
    addBox(b, "RoadX", {0, 0.025f, at}, {side, 0.05f, kRoad});
    addBox(b, "RoadZ", {at, 0.025f, 0}, {kRoad, 0.05f, side});
  }
  // Houses 1 m apart, 1.5 m from the road: centres 11.5 and 20.5 m into the block.
  auto houseCentre = [start](int block, int which) {
    return start + kBlock * static_cast<float>(block) + kRoad + 5.5f + 9.0f * static_cast<float>(which);
  };
  for (int bx = 0; bx < blocks; ++bx)
    for (int bz = 0; bz < blocks; ++bz)
      for (int h = 0; h < 4; ++h) {
        const float x = houseCentre(bx, h % 2);
        const float z = houseCentre(bz, h / 2);
        const float height = 4.0f + static_cast<float>((bx * 7 + bz * 3 + h * 5) % 12);
        addBox(b, "House", {x, height / 2, z}, {8, height, 8});
      }
  return b;
}

}  // namespace hd::bench
