// What a view may show: spheres and unit meshes against a perspective camera's and an orthographic
// sun's clip volumes.
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "render/gl/view_culling.h"

namespace {

TEST(ViewVolume, KeepsWhatMayBeSeenAndDropsWhatCannot) {
  // A camera at the origin looking along +z (left-handed, as the game's), field of view 90, square,
  // clips 1 and 50.
  const hd::ViewVolume camera(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 50.0f));
  struct Case {
    glm::vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0.1f, true},     // straight ahead
      {{0, 0, -10}, 5.0f, false},   // behind
      {{0, 0, -10}, 12.0f, true},   // behind, but reaching past the camera
      {{0, 0, 60}, 5.0f, false},    // beyond the far clip
      {{0, 0, 54}, 5.0f, true},     // reaching back inside it
      {{15, 0, 10}, 1.0f, false},   // off to the right (at 10 ahead the view is 10 wide each way)
      {{10.5f, 0, 10}, 1.0f, true}, // over the right edge
      {{0, -12, 10}, 1.0f, false},  // below
  };
  for (const Case& c : cases)
    EXPECT_EQ(camera.mayContain(c.centre, c.radius), c.seen)
        << "(" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << ") r " << c.radius;

  // A unit mesh's reach is half of each of its model's columns: a 30-unit-long wall off to the side
  // still reaches into view, a small box there does not.
  const glm::mat4 wall = glm::scale(glm::translate(glm::mat4(1), glm::vec3(25, 0, 10)), glm::vec3(30, 3, 0.2f));
  const glm::mat4 crate = glm::scale(glm::translate(glm::mat4(1), glm::vec3(25, 0, 10)), glm::vec3(1));
  EXPECT_TRUE(camera.mayContainUnitMesh(wall));
  EXPECT_FALSE(camera.mayContainUnitMesh(crate));

  // An orthographic box, as the sun's views are.
  const hd::ViewVolume sun(glm::orthoRH_NO(-5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 20.0f));
  EXPECT_TRUE(sun.mayContain({4, 4, -10}, 0.1f));
  EXPECT_FALSE(sun.mayContain({0, 0, 5}, 1.0f)) << "behind the box's near side";
  EXPECT_FALSE(sun.mayContain({7, 0, -10}, 1.0f));
}

}  // namespace
