/*
 * Keeps DesktopSettings as JSON text on disk and turns that text back into settings. Reading goes
 * from readSettingsFile through fromJson and the small typed readers; the first bad value throws
 * Damaged, which readSettingsFile catches and turns into defaults and a message. Writing goes from
 * settingsToJson into a temporary file named after the process, which is then renamed into place.
 * removeStaleSettingsTemps finds leftovers by that same name, so the ".tmp-" part must stay alike
 * in both.
 */
#include "render/settings/settings_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace hd {
namespace {

using nlohmann::json;

// Thrown while reading: the file is damaged, for this reason.
struct Damaged {
  // Ends up inside the brackets of "cannot be used (...)", so it is worded as a clause without a
  // full stop.
  std::string why;
};

// The pointer aims into `doc` and is valid no longer than it. Null means the name is absent; a
// name present with a JSON null gives a real pointer, so the readers refuse it instead of falling
// back.
const json* field(const json& doc, const char* name) {
  const auto it = doc.find(name);
  return it == doc.end() ? nullptr : &*it;
}

int readInt(const json& doc, const char* name, int low, int high, int fallback) {
  const json* v = field(doc, name);
  if (!v) return fallback;
  // The type is tested first because get on a string would throw the JSON library's own exception,
  // which readSettingsFile does not catch. A number written 70.0 counts as floating point and is
  // refused. Comparing in 64 bits keeps 5000000000 from being cut to an int before its range is
  // checked.
  if (!v->is_number_integer() || v->get<int64_t>() < low || v->get<int64_t>() > high)
    throw Damaged{fmt::format("\"{}\" must be a whole number from {} to {}", name, low, high)};
  return v->get<int>();
}

bool readBool(const json& doc, const char* name, bool fallback) {
  const json* v = field(doc, name);
  if (!v) return fallback;
  if (!v->is_boolean()) throw Damaged{fmt::format("\"{}\" must be true or false", name)};
  return v->get<bool>();
}

// Has to name every field fromJson reads: one left out would still be applied, yet reported as
// skipped.
constexpr const char* kKnown[] = {"version", "masterVolume", "musicVolume", "effectsVolume", "fullscreen",
                                  "windowSize", "windowPosition", "vsync", "frameCap", "renderScale", "pauseOnFocusLoss", "keys"};

// The window may be large (several screens) but not absurd.
constexpr int kMaxWindowUnits = 16384;

std::array<int, 2> readPair(const json& v, const char* name, int low, int high) {
  // The size is tested before v[0] and v[1] are touched, since indexing a const JSON array past
  // its end is undefined.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
      v[0].get<int64_t>() < low || v[0].get<int64_t>() > high || v[1].get<int64_t>() < low || v[1].get<int64_t>() > high)
    throw Damaged{fmt::format("\"{}\" must be two whole numbers from {} to {}", name, low, high)};
  return {v[0].get<int>(), v[1].get<int>()};
}

// Gives back complete settings or throws. Each reader gets the default already in `s` as its
// fallback, so an absent field keeps it, while unknown names are collected without stopping the
// read.
DesktopSettings fromJson(const json& doc, std::vector<std::string>& unknown) {
  if (!doc.is_object()) throw Damaged{"it is not a JSON object"};
  // The version is judged before the other fields, so a file of version 2 is refused for its
  // version and not for a field that differs there.
  const json* version = field(doc, "version");
  if (!version || !version->is_number_integer()) throw Damaged{"it has no \"version\""};
  if (version->get<int64_t>() != kSettingsVersion)
    throw Damaged{fmt::format("it is of version {}, this game reads version {}", version->dump(), kSettingsVersion)};
  for (const auto& item : doc.items()) {
    const std::string& key = item.key();
    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return key == k; }) == std::end(kKnown))
      unknown.push_back(key);
  }

  DesktopSettings s;
  s.masterVolume = readInt(doc, "masterVolume", 0, 100, s.masterVolume);
  s.musicVolume = readInt(doc, "musicVolume", 0, 100, s.musicVolume);
  s.effectsVolume = readInt(doc, "effectsVolume", 0, 100, s.effectsVolume);
  s.fullscreen = readBool(doc, "fullscreen", s.fullscreen);
  if (const json* size = field(doc, "windowSize")) {
    const auto [w, h] = readPair(*size, "windowSize", 1, kMaxWindowUnits);
    s.windowWidth = w;
    s.windowHeight = h;
  }
  if (const json* place = field(doc, "windowPosition")) {
    const auto [x, y] = readPair(*place, "windowPosition", -kMaxWindowUnits, kMaxWindowUnits);
    s.windowPlace = WindowPlace{x, y};
  }
  s.vsync = readBool(doc, "vsync", s.vsync);
  // The range alone would let 45 through; the search in kFrameCaps refuses it.
  s.frameCap = readInt(doc, "frameCap", 0, 1000, s.frameCap);
  if (std::find(kFrameCaps.begin(), kFrameCaps.end(), s.frameCap) == kFrameCaps.end())
    throw Damaged{"\"frameCap\" must be 30, 60, 120 or 0 (none)"};
  s.renderScale = readInt(doc, "renderScale", 0, 100, s.renderScale);
  if (std::find(kRenderScales.begin(), kRenderScales.end(), s.renderScale) == kRenderScales.end())
    throw Damaged{"\"renderScale\" must be 100, 75, 50 or 0 (automatic)"};
  s.pauseOnFocusLoss = readBool(doc, "pauseOnFocusLoss", s.pauseOnFocusLoss);
  if (const json* keys = field(doc, "keys")) {
    if (!keys->is_object()) throw Damaged{"\"keys\" must be an object of action: key name"};
    // Read onto the defaults; the whole set is checked as the settings screen checks a remap, so a
    // file that gives two actions one key is damaged.
    std::array<SDL_Scancode, kKeyActions.size()> chosen;
    // A file that names a single key keeps the defaults for the rest, and a clash with one of
    // those counts too. Two actions may swap keys, since all entries are stored before assignAll
    // sees them.
    for (KeyAction action : kKeyActions) chosen[static_cast<size_t>(action)] = s.keys.key(action);
    for (const auto& [id, name] : keys->items()) {
      const std::optional<KeyAction> action = keyActionFromId(id);
      if (!action) {
        unknown.push_back("keys." + id);
        continue;
      }
      // A value that is not a string is treated like an unknown key name, so get<std::string> is
      // not tried on a number.
      const SDL_Scancode key = name.is_string() ? keyFromName(name.get<std::string>()) : SDL_SCANCODE_UNKNOWN;
      if (key == SDL_SCANCODE_UNKNOWN) throw Damaged{fmt::format("\"keys.{}\" is not the name of a key", id)};
      chosen[static_cast<size_t>(*action)] = key;
    }
    KeyBindings read;
    if (const std::string why = read.assignAll(chosen); !why.empty()) throw Damaged{"\"keys\": " + why};
    s.keys = read;
  }
  return s;
}

std::string unknownMessage(const std::filesystem::path& path, const std::vector<std::string>& unknown) {
  std::string names;
  // The first name gets no comma: foo and keys.bar come out as "foo", "keys.bar".
  for (const std::string& n : unknown) names += (names.empty() ? "\"" : ", \"") + n + "\"";
  return fmt::format("Settings {}: skipped what this version does not know: {}", path.string(), names);
}

}  // namespace

std::filesystem::path defaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is not a base directory: it is ignored, as the desktop's rules say.
  if (config && *config == '/') return std::filesystem::path(config) / "homeday" / "settings.json";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; otherwise the path would start at ".config" and depend on the
  // working directory.
  if (home && *home) return std::filesystem::path(home) / ".config" / "homeday" / "settings.json";
  return {};
}

// Writes defaults out too, so a saved file pins every value. A missing window place leaves
// "windowPosition" out, and reading then keeps the default for it. Names and value forms must stay
// what fromJson accepts, or the next start would set the file aside as damaged.
std::string settingsToJson(const DesktopSettings& s) {
  json doc = json::object();
  doc["version"] = kSettingsVersion;
  doc["masterVolume"] = s.masterVolume;
  doc["musicVolume"] = s.musicVolume;
  doc["effectsVolume"] = s.effectsVolume;
  doc["fullscreen"] = s.fullscreen;
  // Two numbers in braces become a JSON array, the form readPair expects.
  doc["windowSize"] = {s.windowWidth, s.windowHeight};
  if (s.windowPlace) doc["windowPosition"] = {s.windowPlace->x, s.windowPlace->y};
  doc["vsync"] = s.vsync;
  doc["frameCap"] = s.frameCap;
  doc["renderScale"] = s.renderScale;
  doc["pauseOnFocusLoss"] = s.pauseOnFocusLoss;
  json keys = json::object();
  for (KeyAction action : kKeyActions) keys[keyActionId(action)] = keyName(s.keys.key(action));
  doc["keys"] = keys;
  return doc.dump(2) + "\n";
}

SettingsRead readSettingsFile(const std::filesystem::path& path) {
  SettingsRead out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;  // none yet: the defaults
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::vector<std::string> unknown;
  try {
    const json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) throw Damaged{"it is not JSON"};  // parse reports, never throws
    // A throw leaves before the assignment, so no half-read settings get out, and the unknown
    // names gathered until then go unreported.
    out.settings = fromJson(doc, unknown);
    if (!unknown.empty()) out.message = unknownMessage(path, unknown);
  } catch (const Damaged& damaged) {
    out.settings = DesktopSettings{};
    std::filesystem::path aside = path;
    // Appends to the file name, where `/=` would add a folder level. The rename replaces an
    // earlier ".damaged" file, so just the latest one is kept.
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    out.movedTo = ec ? std::filesystem::path() : aside;
    out.message = ec ? fmt::format("Settings {} cannot be used ({}); the defaults are used, and it could not be moved aside: {}",
                                   path.string(), damaged.why, ec.message())
                     : fmt::format("Settings {} cannot be used ({}); it was moved to {} and the defaults are used",
                                   path.string(), damaged.why, aside.string());
  }
  return out;
}

int removeStaleSettingsTemps(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + ".tmp-";
  std::error_code ec;
  // Matches are collected first and removed after the walk, so the folder is not changed under its
  // iterator.
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = 0;
    const char* digits = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    // The digits must run to the end of the name: "settings.json.tmp-12" gives 12, while
    // "settings.json.tmp-12x" stops early and is left alone.
    const auto [at, parseError] = std::from_chars(digits, end, pid);
    // Zero and negative numbers must not reach kill, which takes them as process groups. Signal 0
    // sends nothing and just tests whether the process exists.
    if (parseError != std::errc() || at != end || pid <= 0) continue;  // not one of ours
    // No such process: its save never finished. (EPERM: a process of another user runs with it.)
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.push_back(entry.path());
  }
  int removed = 0;
  for (const std::filesystem::path& file : stale)
    if (std::filesystem::remove(file, ec)) ++removed;
  return removed;
}

bool writeSettingsFile(const std::filesystem::path& path, const DesktopSettings& settings, std::string& error,
                       void (*beforeRename)()) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    error = fmt::format("cannot make the folder {}: {}", path.parent_path().string(), ec.message());
    return false;
  }
  std::filesystem::path temp = path;
  // Lying in the same folder keeps the rename within one file system, and the process number keeps
  // two running copies of the game from writing into one temporary file.
  temp += fmt::format(".tmp-{}", static_cast<long>(getpid()));
  const std::string text = settingsToJson(settings);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  size_t written = 0;
  // write may take less than it is offered: if 512 of 700 bytes go out, the next round starts at
  // byte 512 with 188 left. An interrupted call is repeated; other failures leave `written` short,
  // which the check below notices.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // The flush comes before the rename; otherwise the new name could reach the disk ahead of its
  // contents.
  const bool complete = written == text.size() && ::fsync(fd) == 0;
  // close may overwrite errno, so the reason for a failed write or flush is kept first.
  const int writeErrno = errno;
  // close stands first in the condition so that the descriptor is released after a failed write as
  // well.
  if (::close(fd) != 0 || !complete) {
    error = fmt::format("cannot write {}: {}", temp.string(), std::strerror(complete ? errno : writeErrno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (beforeRename) beforeRename();
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built before the clean-up, because remove reuses `ec` and would wipe the
    // reason.
    error = fmt::format("cannot replace {}: {}", path.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace hd
