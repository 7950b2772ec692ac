// The application's settings from content/config/app.json: its identifier, which web addresses it
// may send the player to, and the scene it opens with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct AppConfig {
  /// Reverse-domain name of the application, e.g. "com.example.game".
  std::string identifier;
  /// Host names an https: link may go to, lower case, matched exactly (no subdomains).
  std::vector<std::string> allowedHosts;
  /// Where a market: link goes on the desktop: "market://ACTION?QUERY" opens this prefix followed by
  /// "ACTION?QUERY". An https URL ending in '/' on an allowed host.
  std::string marketWebBase;
  /// The scene the game opens with (the build's first scene); optional, empty when not given.
  std::string firstScene;
  /// The maker's account name in the application store (its developer page); optional, empty when
  /// not given. Letters, digits, spaces, '.', '_' and '-'.
  std::string storeAccount;
  /// The host of the maker's web site (its privacy page), one of allowedHosts; optional.
  std::string webHost;
};

/// Reads `file` (JSON). False with `error` naming the file and the key at fault.
bool loadAppConfig(const std::filesystem::path& file, AppConfig& out, std::string& error);

/// Parses JSON text; `fileName` is what error messages name.
bool parseAppConfig(std::string_view text, std::string_view fileName, AppConfig& out, std::string& error);

}  // namespace hd
