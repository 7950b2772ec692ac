/*
 * Turns JSON text into named animator controllers and stores them for lookup. Loading runs from
 * loadDirectory through loadFile, which reads the text, to loadText, which parses it, collects the
 * parameters and then the motions, and hands the result to add. The parameters must come first,
 * because readMotions checks each trigger against them. A bad entry is logged and skipped, so a
 * load that returns false may still have stored a controller.
 */
#include "platform/animation/animation_library.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/text/log.h"
#include "platform/scene/settings_json.h"

namespace hd {
namespace {

// A non-empty string field.
bool named(const nlohmann::ordered_json& motion, const char* key) {
  // The order matters: operator[] on a const object needs the key to be there, and
  // get<std::string> throws on a value of another type.
  return motion.contains(key) && motion[key].is_string() && !motion[key].get<std::string>().empty();
}

// A number field within [low, high] (low excluded when `above`).
bool numberIn(const nlohmann::ordered_json& motion, const char* key, double low, double high, bool above) {
  if (!motion.contains(key) || !motion[key].is_number()) return false;
  const double v = motion[key].get<double>();
  // With `low` 0 and `above` set, 0 fails and 0.1 passes; `high` itself is accepted either way.
  return (above ? v > low : v >= low) && v <= high;
}

// "motions": {"Trigger": {"show": "Child", "seconds": 5}, "Other": {"swing": "Door", "degrees": 65,
// "seconds": 1.4}, ...}, each keyed by a declared trigger.
bool readMotions(const nlohmann::ordered_json& motions, AnimatorController& controller, std::string_view where,
                 Log& log) {
  if (!motions.is_object()) {
    log.error("{}: motions: expected an object", where);
    return false;
  }
  bool ok = true;
  for (auto& [trigger, motion] : motions.items()) {
    const AnimatorParameter* p = controller.find(trigger);
    if (!p || p->kind != ParameterKind::Trigger) {
      log.error("{}: motions.{}: not a trigger the parameters declare", where, trigger);
      ok = false;
      continue;
    }
    const bool timed = motion.is_object() && numberIn(motion, "seconds", 0.0, 1e6, true);
    // The exact field counts reject extra fields. An entry with "show", "seconds" and "degrees"
    // has three fields, so it is no Show, and without "swing" it is no Swing either. `timed` comes
    // first because it also establishes that the entry is an object.
    const bool shown = timed && motion.size() == 2 && named(motion, "show");
    const bool swung = timed && motion.size() == 3 && named(motion, "swing") && numberIn(motion, "degrees", -180.0, 180.0, false);
    if (!shown && !swung) {
      log.error("{}: motions.{}: expected {{\"show\": child name, \"seconds\": more than 0}} or {{\"swing\": child "
                "name, \"degrees\": -180 to 180, \"seconds\": more than 0}}, got {}",
                where, trigger, motion.dump());
      ok = false;
      continue;
    }
    TriggerMotion m{trigger, motion[shown ? "show" : "swing"].get<std::string>(), motion["seconds"].get<float>()};
    if (swung) {
      m.kind = TriggerMotion::Kind::Swing;
      m.degrees = motion["degrees"].get<float>();
    }
    controller.motions.push_back(std::move(m));
  }
  return ok;
}

}  // namespace

const AnimatorController* AnimatorLibrary::add(AnimatorController controller) {
  // Tested before anything is moved or stored, so a refused controller leaves the library as it
  // was.
  if (controller.name.empty() || byName_.contains(controller.name)) return nullptr;
  AnimatorController& stored = controllers_.emplace_back(std::move(controller));
  // The key is a view of the stored name, not of the argument's, so it stays valid as long as the
  // deque element does. Changing the name of a stored controller would break the lookup.
  byName_.emplace(stored.name, &stored);
  return &stored;
}

const AnimatorController* AnimatorLibrary::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

bool AnimatorLibrary::loadDirectory(const std::string& directory, Log& log) {
  return loadJsonFolder(directory, log, [&](const std::string& path) { return loadFile(path, log); });
}

bool AnimatorLibrary::loadFile(const std::string& path, Log& log) {
  std::string error;
  std::optional<std::string> text = readSettingsFile(path, error);
  if (!text) {
    log.error("{}", error);
    return false;
  }
  // Only the last extension is dropped: "Door.json" gives "Door", and "Door.v2.json" gives
  // "Door.v2".
  return loadText(std::filesystem::path(path).stem().string(), *text, path, log);
}

bool AnimatorLibrary::loadText(std::string name, std::string_view text, std::string_view where, Log& log) {
  // Ordered, so that parameters keep the order the file declares them in.
  std::string error;
  std::optional<nlohmann::ordered_json> parsed = parseSettingsJson<nlohmann::ordered_json>(text, where, error);
  if (!parsed) {
    log.error("{}", error);
    return false;
  }
  nlohmann::ordered_json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("parameters") || !doc["parameters"].is_object()) {
    log.error("{}: expected an object with a \"parameters\" object", where);
    return false;
  }
  bool ok = true;
  // An unknown field makes the result false but does not stop the load; the parameters and motions
  // are still read.
  for (auto& [key, value] : doc.items())
    if (key != "parameters" && key != "motions") {
      log.error("{}: unknown field '{}'", where, key);
      ok = false;
    }
  AnimatorController controller;
  controller.name = std::move(name);
  for (auto& [parameter, kind] : doc["parameters"].items()) {
    if (parameter.empty()) {
      log.error("{}: parameters: a parameter has an empty name", where);
      ok = false;
      continue;
    }
    std::optional<ParameterKind> k = kind.is_string() ? parameterKindFromName(kind.get<std::string>()) : std::nullopt;
    if (!k) {
      log.error("{}: parameters.{}: expected \"bool\", \"float\", \"int\" or \"trigger\", got {}", where, parameter,
                kind.dump());
      ok = false;
      continue;
    }
    controller.parameters.push_back({parameter, *k});
  }
  // readMotions stands to the left of && so that it runs, and logs its own problems, even when
  // `ok` is already false.
  if (doc.contains("motions")) ok = readMotions(doc["motions"], controller, where, log) && ok;
  if (!add(std::move(controller))) {
    log.error("{}: a controller with this name is already loaded", where);
    return false;
  }
  return ok;
}

}  // namespace hd
