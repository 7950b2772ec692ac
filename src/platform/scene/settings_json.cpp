/*
 * Reads JSON text from disk and parses it as two separate steps, each giving nullopt and a message
 * that starts with the path or source name it was given. The folder walk opens no JSON file
 * itself: it gathers paths, sorts them and hands them to a callback. Nothing is kept between
 * calls.
 */
#include "platform/scene/settings_json.h"

#include <algorithm>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/scene/json_text.h"
#include "platform/text/log.h"

namespace hd {

bool loadJsonFolder(const std::string& directory, Log& log, const std::function<bool(const std::string& path)>& load) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // A failure part way through the walk also ends up here, so a folder that was only partly listed
  // loads nothing.
  if (ec) {
    log.error("{}: cannot be read: {}", directory, ec.message());
    return false;
  }
  std::sort(files.begin(), files.end());
  bool ok = true;
  // load() stands left of && so that it still runs after an earlier file has failed.
  for (const auto& f : files) ok = load(f.string()) && ok;
  return ok;
}

std::optional<std::string> readSettingsFile(const std::string& path, std::string& error) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // Tested before the size is used: on failure file_size returns the largest uintmax_t, which
  // would be reported as a file that is too large.
  if (ec || !in) {
    error = fmt::format("{}: cannot be read", path);
    return std::nullopt;
  }
  if (size > kMaxSettingsFileBytes) {
    error = fmt::format("{}: larger than {} bytes", path, kMaxSettingsFileBytes);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

template <class Json>
std::optional<Json> parseSettingsJson(std::string_view text, std::string_view where, std::string& error) {
  if (std::string deep = nestingProblem(text, kMaxSettingsNesting); !deep.empty()) {
    error = fmt::format("{}: {}", where, deep);
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // what() starts with the exception's id, "[json.exception.parse_error.101] ".
    std::string_view what = e.what();
    if (size_t close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos)
      what.remove_prefix(close + 2);
    error = fmt::format("{}: not valid JSON: {}", where, what);
    return std::nullopt;
  }
}

// The template's body is visible only here, so another Json type needs its own line or callers
// fail to link.
template std::optional<nlohmann::json> parseSettingsJson(std::string_view, std::string_view, std::string&);
template std::optional<nlohmann::ordered_json> parseSettingsJson(std::string_view, std::string_view, std::string&);

}  // namespace hd
