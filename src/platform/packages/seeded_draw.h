// A small seeded generator (splitmix64) for the stand-ins' simulated fills: the same sequence on every
// platform and library, so runs repeat exactly.
#pragma once

#include <cstdint>

namespace hd {

class SeededDraw {
 public:
  explicit SeededDraw(uint64_t seed) : state_(seed) {}
  /// Uniform in [0, 1).
  double next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  uint64_t state_;
};

}  // namespace hd
