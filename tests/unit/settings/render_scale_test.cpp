// The render scale a setting comes to: the offered percentages as they are, and "Auto" (or a value
// that is not offered) by the driver: smaller on a software renderer, full size on a graphics card.
#include <gtest/gtest.h>

#include "render/settings/render_scale.h"

namespace {

TEST(RenderScale, ASettingComesToItsShareAndAutoToTheDriversChoice) {
  const float software = static_cast<float>(hd::kSoftwareRenderScale) / 100.0f;
  const struct {
    int setting;
    bool softwareRenderer;
    float scale;
  } cases[] = {
      {100, true, 1.0f},  {100, false, 1.0f}, {75, true, 0.75f},         {50, false, 0.5f},
      {hd::kRenderScaleAuto, false, 1.0f},    {hd::kRenderScaleAuto, true, software},
      {60, false, 1.0f},  // not offered: as Auto
      {-5, true, software},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << (c.softwareRenderer ? " on a software renderer" : ""));
    EXPECT_FLOAT_EQ(hd::renderScaleFor(c.setting, c.softwareRenderer), c.scale);
  }
  EXPECT_LT(software, 1.0f);
}

}  // namespace
