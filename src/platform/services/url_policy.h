// Which links the game may open on the desktop. Links come from game data and ads, so they are parsed
// strictly and only two shapes pass: market: links (mapped to the web store) and https: links to the
// configured hosts.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/app_config.h"

namespace hd {

struct UrlDecision {
  bool allowed = false;
  /// What the desktop is handed: scheme and host in lower case; a market: link as its https page.
  std::string desktopUrl;
  /// Why a refused URL was refused.
  std::string reason;
};

/// The longest link decided on; a longer one is refused unread.
inline constexpr size_t kMaxUrlBytes = 8u << 10;

/// Decides on `url`. Allowed: "market://ACTION[?QUERY]" (ACTION lower-case letters) and
/// "https://HOST[/...][?...][#...]" with HOST in `config.allowedHosts`. Schemes and hosts match
/// case-insensitively. Refused: any space, control or non-ASCII byte, user info ("@" before the host),
/// a port, characters outside RFC 3986, a link over kMaxUrlBytes, and every other scheme.
UrlDecision checkUrl(std::string_view url, const AppConfig& config);

}  // namespace hd
