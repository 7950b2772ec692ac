#include "platform/text/number_format.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace hd {
namespace {

// NaN and the infinities print the same everywhere; nullptr for finite values.
const char* nonFiniteName(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return nullptr;
}

std::string twoDecimals(float v) {
  if (const char* name = nonFiniteName(v)) return name;
  return fmt::format("{:.2f}", v);
}

}  // namespace

std::string formatFloat(float v) {
  if (const char* name = nonFiniteName(v)) return name;
  // Zero sits below the fixed range but has no useful exponent form.
  if (v == 0.0f) return std::signbit(v) ? "-0" : "0";

  char buf[64];
  const float magnitude = std::fabs(v);
  const bool fixed = magnitude >= 1e-4f && magnitude < 1e7f;
  // Without a precision, to_chars gives the shortest digits that round-trip in the chosen notation.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fixed ? std::chars_format::fixed : std::chars_format::scientific);
  (void)ec;  // 64 chars always hold a float
  std::string out(buf, end);
  if (!fixed) {
    // to_chars writes "1e+07"; an upper-case E reads better next to lower-case words in a log line.
    if (auto e = out.find('e'); e != std::string::npos) out[e] = 'E';
  }
  return out;
}

std::string formatVec3(const glm::vec3& v) {
  return fmt::format("({}, {}, {})", twoDecimals(v.x), twoDecimals(v.y), twoDecimals(v.z));
}

std::string formatBool(bool v) { return v ? "True" : "False"; }

}  // namespace hd
