#include "frontend/menu_links.h"

#include <fmt/format.h>

#include <cctype>

#include "platform/services/app_config.h"

namespace game {
namespace {

// The host of an "https://host/..." address.
std::string hostOf(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (!url.starts_with(scheme)) return {};
  const size_t end = url.find('/', scheme.size());
  return url.substr(scheme.size(), end == std::string::npos ? std::string::npos : end - scheme.size());
}

// Every byte outside RFC 3986's unreserved set as %XX, so an account name stays one query value.
std::string percentEncoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

}  // namespace

std::string storePageLink(const hd::AppConfig& config) { return "market://details?id=" + config.identifier; }

std::string moreGamesLink(const hd::AppConfig& config) {
  const std::string host = hostOf(config.marketWebBase);
  if (config.storeAccount.empty() || host.empty()) return {};
  return fmt::format("https://{}/store/apps/developer?id={}", host, percentEncoded(config.storeAccount));
}

std::string privacyLink(const hd::AppConfig& config) {
  if (config.webHost.empty()) return {};
  return fmt::format("https://{}/privacy.html", config.webHost);
}

}  // namespace game
