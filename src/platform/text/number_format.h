// How numbers and small values print in debug lines, so that two runs of the same game write the same
// text: floats as the shortest decimal that reads back the same, vectors with two decimals.
#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace hd {

/// The shortest decimal that reads back as `v`: "1", "0.25", "-3", "1234567"; with an exponent
/// outside 1e-4 <= |v| < 1e7 ("1E+07", "1.5E-05"); "NaN", "Infinity", "-Infinity"; zero is "0" or "-0".
std::string formatFloat(float v);

/// "(x, y, z)" with two decimals each, rounded to nearest: "(1.00, -0.50, 0.00)".
std::string formatVec3(const glm::vec3& v);

/// "True" or "False".
std::string formatBool(bool v);

}  // namespace hd
