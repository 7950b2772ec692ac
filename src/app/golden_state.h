// The golden state of a scenario run: every object of the engine, depth-first, as the `state` command
// dumps it, reduced to a hash per object and per component, and their total. Stored in a text file
// beside the script (`expect-state-hash FILE`), it proves that a playthrough leaves the game exactly as
// before, and when it does not, says which objects and components changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

class Engine;

struct GoldenState {
  struct Entry {
    /// The object's path, with " [n]" after the second and later objects of the same path.
    std::string key;
    /// The object's own values: name, tag, layer, active flags, position, rotation.
    uint64_t objectHash = 0;
    /// Each component's type and the hash of its dump (enabled, fields, live state), in order.
    std::vector<std::pair<std::string, uint64_t>> components;
  };
  /// The hash of every object's whole dump in order.
  uint64_t total = 0;
  std::vector<Entry> entries;
};

/// The state of every object of `engine` (loaded scene, then kept objects; active or not).
GoldenState captureGoldenState(const Engine& engine);

/// The file's text: two comment lines (what it is, how to refresh it), "total HASH", then per object
/// "HASH PATH" and an indented "HASH TYPE" per component.
std::string formatGoldenState(const GoldenState& state);

/// Reads what formatGoldenState wrote. False with `error` set to "line N: why" on a damaged file.
bool parseGoldenState(std::string_view text, GoldenState& out, std::string& error);

/// What differs, for a failure message: the objects changed (with the components that changed, or
/// "itself" for its own values), new and gone; at most `limit` names of each kind.
std::string describeGoldenDifference(const GoldenState& stored, const GoldenState& now, size_t limit = 8);

}  // namespace hd
