// Keeping the far shadow map's still casters: which shapes count as still, when the kept part is
// drawn, rebuilt or reused, and that the key tells different pictures apart. Without OpenGL.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "render/gl/still_shadow_cache.h"

namespace {

using hd::StillShadowUse;

// Only the model matrix is set, so two of these shapes differ in nothing but their x position.
hd::ShapeDraw shapeAt(float x) {
  hd::ShapeDraw shape;
  shape.model = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, 0.0f));
  return shape;
}

TEST(StillShadowCache, AShapeIsStillOnlyWhereItStoodTheFrameBeforeInASceneOfAsManyShapes) {
  std::vector<glm::mat4> previous;
  std::vector<bool> still;
  std::vector<hd::ShapeDraw> shapes{shapeAt(0.0f), shapeAt(1.0f), shapeAt(2.0f)};
  // The call both reads and refreshes previous: each later call here compares with the matrices
  // the call before it left there, so the vector must live on between frames.
  hd::markStillShapes(shapes, previous, still);
  EXPECT_EQ(still, (std::vector<bool>{false, false, false})) << "the first frame has nothing to compare with";
  // A shift of a thousandth of a unit already counts as movement, and it clears the flag of this
  // shape alone.
  shapes[1] = shapeAt(1.001f);
  hd::markStillShapes(shapes, previous, still);
  EXPECT_EQ(still, (std::vector<bool>{true, false, true}));
  hd::markStillShapes(shapes, previous, still);
  EXPECT_EQ(still, (std::vector<bool>{true, true, true})) << "it stands again where it moved to";
  shapes.push_back(shapeAt(3.0f));
  hd::markStillShapes(shapes, previous, still);
  EXPECT_EQ(still, (std::vector<bool>(4, false))) << "a shape more: the others' places may have shifted";
}

TEST(StillShadowCache, TheKeptPartIsRebuiltOnceAKeyComesTwiceRunningAndReusedWhileItStays) {
  const struct {
    const char* what;
    std::vector<uint64_t> keys;
    std::vector<StillShadowUse> uses;
  } cases[] = {
      {"a still view", {1, 1, 1, 1}, {StillShadowUse::Draw, StillShadowUse::Rebuild, StillShadowUse::Reuse, StillShadowUse::Reuse}},
      {"a camera that keeps moving never pays for the copy", {1, 2, 3, 4}, std::vector<StillShadowUse>(4, StillShadowUse::Draw)},
      {"a change, then still again", {1, 1, 2, 2, 2},
       {StillShadowUse::Draw, StillShadowUse::Rebuild, StillShadowUse::Draw, StillShadowUse::Rebuild, StillShadowUse::Reuse}},
      {"back to the kept key after a frame of another", {1, 1, 2, 1},
       {StillShadowUse::Draw, StillShadowUse::Rebuild, StillShadowUse::Draw, StillShadowUse::Reuse}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a plan of its own, since the plan remembers keys from call to call and a
    // leftover one would change the first answer.
    hd::StillShadowPlan plan;
    std::vector<StillShadowUse> uses;
    // In the last case key 1 is kept by its second showing; key 2 comes once and is only drawn,
    // which leaves the kept key 1 in place, so its return is reused at once.
    for (uint64_t key : c.keys) uses.push_back(plan.next(key));
    EXPECT_EQ(uses, c.uses);
  }
  hd::StillShadowPlan plan;
  plan.next(7);
  EXPECT_EQ(plan.next(7), StillShadowUse::Rebuild);
  // Forgetting drops the kept key but not the memory of the last one: 7 still counts as repeated,
  // so the answer is Rebuild and not Draw.
  plan.forget();
  EXPECT_EQ(plan.next(7), StillShadowUse::Rebuild) << "a lost kept map is made again, not reused";
}

TEST(StillShadowCache, TheKeyChangesWithAnyInstanceFloatTheBatchingOrTheView) {
  // Three instances of 36 floats each, matching the counts below, which add up to 2 + 0 + 1 = 3.
  std::vector<float> instances(36 * 3, 0.5f);
  std::vector<int> counts{2, 0, 1};
  const glm::mat4 view = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 50.0f);
  const uint64_t key = hd::stillShadowKey(instances, counts, view);
  EXPECT_EQ(hd::stillShadowKey(instances, counts, view), key);
  std::vector<float> moved = instances;
  moved[36 + 12] += 0.01f;  // the second instance's x
  EXPECT_NE(hd::stillShadowKey(moved, counts, view), key);
  // One instance fewer with the same counts: the length of the data has to matter too.
  EXPECT_NE(hd::stillShadowKey(std::span<const float>(instances).first(36 * 2), counts, view), key);
  // These counts also add up to 3 over identical floats, so only the split into batches can change
  // the key.
  EXPECT_NE(hd::stillShadowKey(instances, std::vector<int>{1, 1, 1}, view), key);
  EXPECT_NE(hd::stillShadowKey(instances, counts, glm::translate(view, glm::vec3(0.1f, 0.0f, 0.0f))), key);
}

}  // namespace
