/*
 * Fills the clip library from a JSON list and finds clips by name. loadFile hands the text to
 * loadText, which checks entry by entry and passes the good ones to add(), the one place where
 * clips are stored. A bad entry costs only itself, so after a false result the library may still
 * hold new clips.
 */
#include "platform/audio/audio_library.h"

#include <nlohmann/json.hpp>

#include "platform/text/log.h"
#include "platform/scene/settings_json.h"

namespace hd {

const AudioClip* AudioLibrary::add(std::string name, double lengthSeconds) {
  // The range test is written as a negated "inside" so that NaN, which fails every comparison, is
  // refused too.
  if (name.empty() || byName_.contains(name) || !(lengthSeconds >= 0 && lengthSeconds <= kMaxLengthSeconds))
    return nullptr;
  // The clip goes into the deque before the map because the key is a view of its stored name. 62.5
  // seconds become 62,500,000,000 ns.
  AudioClip& clip = clips_.emplace_back(AudioClip{std::move(name), secondsToNs(lengthSeconds)});
  byName_.emplace(clip.name, &clip);
  return &clip;
}

const AudioClip* AudioLibrary::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

bool AudioLibrary::loadFile(const std::string& path, Log& log) {
  std::string error;
  std::optional<std::string> text = readSettingsFile(path, error);
  if (!text) {
    log.error("{}", error);
    return false;
  }
  return loadText(*text, path, log);
}

bool AudioLibrary::loadText(std::string_view text, std::string_view where, Log& log) {
  std::string error;
  std::optional<nlohmann::json> parsed = parseSettingsJson<nlohmann::json>(text, where, error);
  if (!parsed) {
    log.error("{}", error);
    return false;
  }
  nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
    log.error("{}: expected an object with a \"clips\" list", where);
    return false;
  }
  bool ok = true;
  const nlohmann::json& list = doc["clips"];
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    // Marks the whole load as failed but doesn't leave the loop; the caller decides whether to
    // skip the entry.
    auto fail = [&](std::string_view field, std::string_view what) {
      log.error("{}: clips[{}]{}: {}", where, i, field, what);
      ok = false;
    };
    if (!entry.is_object()) {
      fail("", "expected an object with \"name\" and \"length\"");
      continue;
    }
    // Unknown fields don't end the checks at once, so a bad name or length of the same entry is
    // reported too.
    bool entryOk = true;
    for (auto& [key, value] : entry.items())
      if (key != "name" && key != "length") {
        fail("", fmt::format("unknown field '{}'", key));
        entryOk = false;
      }
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
      fail(".name", "expected a non-empty string");
      continue;
    }
    auto length = entry.find("length");
    if (length == entry.end() || !length->is_number() ||
        !(length->get<double>() >= 0 && length->get<double>() <= kMaxLengthSeconds)) {
      fail(".length", "expected a number of seconds from 0 to 100000000");
      continue;
    }
    if (!entryOk) continue;
    // Name and length have passed the same tests as in add(), so null can only mean a taken name;
    // the earlier clip stays.
    if (!add(name->get<std::string>(), length->get<double>()))
      fail(".name", fmt::format("a clip named '{}' is already loaded", name->get<std::string>()));
  }
  return ok;
}

}  // namespace hd
