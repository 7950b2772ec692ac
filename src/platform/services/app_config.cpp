/*
 * Reads the application's JSON settings and refuses anything it doesn't recognise, with an error
 * naming the file and key. Keys are checked in a fixed order because later ones rely on earlier
 * ones: marketWebBase and webHost are both held against allowedHosts. The values gather in a local
 * AppConfig that replaces the caller's only when everything has passed.
 */
#include "platform/services/app_config.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/scene/settings_json.h"
#include "platform/services/url_policy.h"

namespace hd {
namespace {

// Walks the dot-separated segments, each a letter followed by letters, digits or '_', and wants at
// least two. "com.example" passes with two; "com" fails with one.
bool isReverseDomain(const std::string& s) {
  int segments = 0;
  size_t start = 0;
  // The `<=` lets a trailing dot count as an empty last segment: for "com." the second round
  // starts at 4, the string's size, and fails. With `<` that dot would go unnoticed.
  while (start <= s.size()) {
    size_t end = std::min(s.find('.', start), s.size());
    std::string_view seg(s.data() + start, end - start);
    // The cast matters, as the character functions are undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    if (seg.empty() || !std::isalpha(static_cast<unsigned char>(seg[0]))) return false;
    for (char c : seg)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    ++segments;
    start = end + 1;
  }
  return segments >= 2;
}

bool isHostName(const std::string& s) {
  // Rules out empty labels: ".a", "a." and "a..b" all fail. A single label such as "localhost"
  // passes, while a port or a capital letter is refused below.
  if (s.empty() || s.front() == '.' || s.back() == '.' || s.find("..") != std::string::npos) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  return true;
}

// What a store account may be called; kept to printable ASCII so the link made from it stays readable.
bool isAccountName(const std::string& s) {
  // Spaces may stand inside the name but not at its ends. Exactly 64 characters still pass.
  if (s.empty() || s.size() > 64 || s.front() == ' ' || s.back() == ' ') return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '.' && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

bool parseAppConfig(std::string_view text, std::string_view fileName, AppConfig& out, std::string& error) {
  // Returns false so that a check can report and leave in one statement, giving messages like
  // "app.json: identifier: missing".
  auto fail = [&](std::string_view key, std::string_view what) {
    error = fmt::format("{}: {}: {}", fileName, key, what);
    return false;
  };
  std::optional<nlohmann::json> parsed = parseSettingsJson<nlohmann::json>(text, fileName, error);
  if (!parsed) return false;
  nlohmann::json& j = *parsed;
  if (!j.is_object()) {
    error = fmt::format("{}: expected an object at the top", fileName);
    return false;
  }
  // A misspelt key would otherwise be silently ignored and its setting left empty.
  for (auto& [key, value] : j.items())
    if (key != "identifier" && key != "allowedHosts" && key != "marketWebBase" && key != "firstScene" &&
        key != "storeAccount" && key != "webHost")
      return fail(key, "not a known key");

  AppConfig config;
  if (!j.contains("identifier")) return fail("identifier", "missing");
  if (!j["identifier"].is_string()) return fail("identifier", fmt::format("expected a string, got {}", j["identifier"].type_name()));
  config.identifier = j["identifier"].get<std::string>();
  if (!isReverseDomain(config.identifier))
    return fail("identifier", fmt::format("\"{}\" is not a reverse-domain name like com.example.game", config.identifier));

  if (!j.contains("allowedHosts")) return fail("allowedHosts", "missing");
  const auto& hosts = j["allowedHosts"];
  if (!hosts.is_array()) return fail("allowedHosts", fmt::format("expected an array, got {}", hosts.type_name()));
  // Errors carry the index, so a bad second entry is reported as allowedHosts[1].
  for (size_t i = 0; i < hosts.size(); ++i) {
    const std::string key = fmt::format("allowedHosts[{}]", i);
    if (!hosts[i].is_string()) return fail(key, fmt::format("expected a string, got {}", hosts[i].type_name()));
    std::string host = hosts[i].get<std::string>();
    if (!isHostName(host)) return fail(key, fmt::format("\"{}\" is not a lower-case host name", host));
    config.allowedHosts.push_back(std::move(host));
  }

  if (!j.contains("marketWebBase")) return fail("marketWebBase", "missing");
  if (!j["marketWebBase"].is_string())
    return fail("marketWebBase", fmt::format("expected a string, got {}", j["marketWebBase"].type_name()));
  config.marketWebBase = j["marketWebBase"].get<std::string>();
  if (!config.marketWebBase.starts_with("https://")) return fail("marketWebBase", "must start with https://");
  // checkUrl is given the half-filled config, so allowedHosts must be complete by now; reading the
  // hosts later would have the base judged against an empty list.
  UrlDecision base = checkUrl(config.marketWebBase, config);
  if (!base.allowed)
    return fail("marketWebBase", fmt::format("\"{}\" is not a URL the game may open: {}", config.marketWebBase, base.reason));
  // Accepts the base only if checkUrl hands it back unchanged, so the stored text is already in
  // the form that would be opened.
  if (base.desktopUrl != config.marketWebBase) return fail("marketWebBase", "write the scheme and host in lower case");
  if (!config.marketWebBase.ends_with('/') || config.marketWebBase.find_first_of("?#") != std::string::npos)
    return fail("marketWebBase", "must end in '/' and have no query or fragment, since the market action is appended");

  if (j.contains("firstScene")) {
    // An empty string is refused because an empty firstScene means the key was not given; leave
    // the key out instead.
    if (!j["firstScene"].is_string() || j["firstScene"].get<std::string>().empty())
      return fail("firstScene", "expected the name of a scene");
    config.firstScene = j["firstScene"].get<std::string>();
  }

  if (j.contains("storeAccount")) {
    if (!j["storeAccount"].is_string())
      return fail("storeAccount", fmt::format("expected a string, got {}", j["storeAccount"].type_name()));
    config.storeAccount = j["storeAccount"].get<std::string>();
    if (!isAccountName(config.storeAccount))
      return fail("storeAccount", fmt::format("\"{}\" is not an account name: 1 to 64 letters, digits, spaces, '.', '_' or '-'",
                                              config.storeAccount));
  }
  if (j.contains("webHost")) {
    if (!j["webHost"].is_string()) return fail("webHost", fmt::format("expected a string, got {}", j["webHost"].type_name()));
    config.webHost = j["webHost"].get<std::string>();
    if (std::find(config.allowedHosts.begin(), config.allowedHosts.end(), config.webHost) == config.allowedHosts.end())
      return fail("webHost", fmt::format("\"{}\" is not one of allowedHosts", config.webHost));
  }

  // The one place `out` is written, so after a failure the caller still has its previous settings.
  out = std::move(config);
  return true;
}

// Parsing is skipped when the file can't be read, which leaves the reader's error in place.
bool loadAppConfig(const std::filesystem::path& file, AppConfig& out, std::string& error) {
  std::optional<std::string> text = readSettingsFile(file.string(), error);
  return text && parseAppConfig(*text, file.string(), out, error);
}

}  // namespace hd
