/*
 * Turns an engine's objects into hashes, writes them as text, reads that text back and describes
 * how two such states differ. The path is captureGoldenState, formatGoldenState, parseGoldenState,
 * then describeGoldenDifference for a stored state against a fresh one. The total depends on
 * object order while the entries are compared by key, so a state can differ in its total alone.
 */
#include "app/golden_state.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <map>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/state_dump.h"

namespace hd {
namespace {

// FNV-1a, 64 bits: small, stable across builds and platforms, and enough to tell states apart.
uint64_t hashText(std::string_view text, uint64_t h = 0xcbf29ce484222325ull) {
  // Reading bytes as unsigned gives the same hash whether plain char is signed or not. Passing an
  // earlier result as `h` continues that hash over more text.
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

bool readHash(std::string_view text, uint64_t& out) {
  // The length is checked first because from_chars would also take fewer digits; the end check
  // then refuses text such as 15 digits and a letter z.
  if (text.size() != 16) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return ec == std::errc() && p == text.data() + text.size();
}

// With 10 names and a limit of 8, the first 8 are listed, followed by "; and 2 more".
std::string names(const std::vector<std::string>& list, size_t limit) {
  std::string s;
  for (size_t i = 0; i < list.size() && i < limit; ++i) s += (i ? "; " : "") + list[i];
  if (list.size() > limit) s += fmt::format("; and {} more", list.size() - limit);
  return s;
}

}  // namespace

GoldenState captureGoldenState(const Engine& engine) {
  GoldenState state;
  uint64_t total = hashText("");
  std::map<std::string, int> seen;
  for (const SceneObject* o : engine.order()) {
    nlohmann::json dump = dumpObject(*o);
    const std::string whole = dump.dump();
    // Chained in visiting order, with a newline hashed ahead of each dump to mark where an object
    // starts. The full text is taken before the components are erased below.
    total = hashText(whole, hashText("\n", total));
    GoldenState::Entry entry;
    entry.key = dump["path"].get<std::string>();
    // The first object of a path keeps the bare path and the third gets " [3]", so that same-named
    // objects stay apart when states are compared by key.
    if (int n = ++seen[entry.key]; n > 1) entry.key += fmt::format(" [{}]", n);
    for (const nlohmann::json& c : dump["components"]) entry.components.emplace_back(c["type"].get<std::string>(), hashText(c.dump()));
    // Without the components, objectHash changes only when the object's own values do, which lets
    // a difference be blamed on "itself" or on a component.
    dump.erase("components");
    entry.objectHash = hashText(dump.dump());
    state.entries.push_back(std::move(entry));
  }
  state.total = total;
  return state;
}

std::string formatGoldenState(const GoldenState& state) {
  std::string out =
      "# The state of every object after the script, as `state` dumps it: a hash per object and component.\n"
      "# Refresh it after a change meant to change the game: scripts/refresh-golden (docs/scenario-scripts.md).\n";
  // Padding to 16 digits matters: readHash refuses anything shorter.
  out += fmt::format("total {:016x}\n", state.total);
  for (const GoldenState::Entry& e : state.entries) {
    out += fmt::format("{:016x} {}\n", e.objectHash, e.key);
    for (const auto& [type, hash] : e.components) out += fmt::format("  {:016x} {}\n", hash, type);
  }
  return out;
}

bool parseGoldenState(std::string_view text, GoldenState& out, std::string& error) {
  GoldenState state;
  bool haveTotal = false;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then lands past the end and stops the
    // loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const char* why) {
      error = fmt::format("line {}: {}", number, why);
      return false;
    };
    // Two leading spaces are all that tells a component line from an object line.
    const bool component = line.starts_with("  ");
    if (component) line.remove_prefix(2);
    // Only the first blank splits the line, so names may hold spaces: "00000000000000ff Car [2]"
    // gives hash 255 and the name "Car [2]".
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 1 == line.size()) return fail("wants HASH NAME");
    std::string_view first = line.substr(0, blank), rest = line.substr(blank + 1);
    uint64_t hash = 0;
    // The word cannot be mistaken for an object's hash, which has 16 digits.
    if (!component && first == "total") {
      if (haveTotal || !state.entries.empty()) return fail("the total comes once, before the objects");
      if (!readHash(rest, state.total)) return fail("the total is not a 16-digit hexadecimal hash");
      haveTotal = true;
      continue;
    }
    if (!readHash(first, hash)) return fail("the hash is not 16 hexadecimal digits");
    if (component) {
      if (state.entries.empty()) return fail("a component before any object");
      state.entries.back().components.emplace_back(std::string(rest), hash);
    } else {
      state.entries.push_back({std::string(rest), hash, {}});
    }
  }
  if (!haveTotal) {
    error = "no \"total\" line";
    return false;
  }
  // The caller's state is replaced only after the whole text has parsed; on failure it is left as
  // it was.
  out = std::move(state);
  return true;
}

std::string describeGoldenDifference(const GoldenState& stored, const GoldenState& now, size_t limit) {
  std::map<std::string, const GoldenState::Entry*> before;
  // The map points into `stored`, which stays unchanged for the whole call.
  for (const auto& e : stored.entries) before[e.key] = &e;
  std::set<std::string> present;
  std::vector<std::string> changed, added, gone;
  for (const auto& e : now.entries) {
    present.insert(e.key);
    auto it = before.find(e.key);
    if (it == before.end()) {
      added.push_back(e.key);
      continue;
    }
    const GoldenState::Entry& old = *it->second;
    std::vector<std::string> what;
    if (old.objectHash != e.objectHash) what.push_back("itself");
    // Components by type and hash: what is in one list and not the other changed.
    std::multiset<std::pair<std::string, uint64_t>> oldOnes(old.components.begin(), old.components.end());
    std::set<std::string> types;
    // Equal pairs cancel one for one. If two Lights hashed 1 and 2 and now hash 1 and 3, the 1s
    // cancel, 3 reports Light, and the leftover 2 reports it again; the set keeps one.
    for (const auto& c : e.components)
      if (auto found = oldOnes.find(c); found != oldOnes.end())
        oldOnes.erase(found);
      else
        types.insert(c.first);
    // Whatever is left over was removed or had another hash before.
    for (const auto& c : oldOnes) types.insert(c.first);
    what.insert(what.end(), types.begin(), types.end());
    if (!what.empty()) changed.push_back(fmt::format("{} ({})", e.key, fmt::join(what, ", ")));
  }
  for (const auto& e : stored.entries)
    if (!present.count(e.key)) gone.push_back(e.key);
  std::vector<std::string> parts;
  if (!changed.empty()) parts.push_back(fmt::format("{} changed: {}", changed.size(), names(changed, limit)));
  if (!added.empty()) parts.push_back(fmt::format("{} new: {}", added.size(), names(added, limit)));
  if (!gone.empty()) parts.push_back(fmt::format("{} gone: {}", gone.size(), names(gone, limit)));
  // Meant for states already known to differ: the comparison above ignores order, so order is what
  // remains.
  if (parts.empty()) return "the same objects and components in another order";
  return fmt::format("{}", fmt::join(parts, "; "));
}

}  // namespace hd
