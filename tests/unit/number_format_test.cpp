#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/text/number_format.h"

namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(NumberFormat, FloatsPrintAsTheShortestDecimalInFixedOrExponentForm) {
  const float inf = std::numeric_limits<float>::infinity();
  const FloatCase cases[] = {
      {1.0f, "1"},
      {-3.0f, "-3"},
      {0.25f, "0.25"},
      {0.1f, "0.1"},
      {-0.5f, "-0.5"},
      {1.0f / 3.0f, "0.33333334"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},  // largest integer below the exponent threshold
      {1e-4f, "0.0001"},        // the lower edge is still fixed
      {-1e-4f, "-0.0001"},
      {0.00012345f, "0.00012345"},
      {1e7f, "1E+07"},  // the upper edge is not
      {-1e7f, "-1E+07"},
      {1.5e-5f, "1.5E-05"},
      {9.9999e-5f, "9.9999E-05"},
      {3.4028235e38f, "3.4028235E+38"},
      {1e-45f, "1E-45"},  // smallest subnormal
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(hd::formatFloat(c.value), c.text) << "value " << c.value;
}

TEST(NumberFormat, EveryPrintedFloatReadsBackAsTheSameFloatInTheNotationOfItsRange) {
  // Steps through the bit patterns with a coarse stride, covering every exponent and both signs.
  for (uint64_t bits = 0; bits < (1ull << 32); bits += 0x10001) {
    uint32_t b = static_cast<uint32_t>(bits);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v)) continue;
    std::string text = hd::formatFloat(v);
    ASSERT_EQ(text.find(','), std::string::npos) << text;
    const float magnitude = std::fabs(v);
    const bool fixed = v == 0.0f || (magnitude >= 1e-4f && magnitude < 1e7f);
    ASSERT_EQ(text.find('E') == std::string::npos, fixed) << text;
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

TEST(NumberFormat, VectorsPrintWithTwoDecimals) {
  const struct {
    glm::vec3 value;
    const char* text;
  } cases[] = {
      {{1.0f, -0.5f, 0.0f}, "(1.00, -0.50, 0.00)"},
      // The stored binary value is what rounds: 0.125 is a tie (to even), 2.675f and 0.005f lie just below.
      {{0.125f, 2.675f, -1234.5f}, "(0.12, 2.67, -1234.50)"},
      {{0.126f, 0.005f, 1e7f}, "(0.13, 0.00, 10000000.00)"},
      {{-0.001f, 0.0f, -0.0f}, "(-0.00, 0.00, -0.00)"},
      {{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()},
       "(NaN, Infinity, -Infinity)"},
  };
  for (const auto& c : cases) EXPECT_EQ(hd::formatVec3(c.value), c.text);
}

TEST(NumberFormat, BoolsPrintCapitalised) {
  EXPECT_EQ(hd::formatBool(true), "True");
  EXPECT_EQ(hd::formatBool(false), "False");
}

}  // namespace
