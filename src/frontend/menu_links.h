// The web addresses of the menu's links, made from the application's settings: the game's store page
// (a market: link), the maker's developer page in the store and the maker's privacy page.
#pragma once

#include <string>

namespace hd {
struct AppConfig;
}

namespace game {

/// "market://details?id=" followed by the game's identifier.
std::string storePageLink(const hd::AppConfig& config);
/// The store's web page of the maker's account: "https://<store host>/store/apps/developer?id=<account>",
/// the store host being that of `marketWebBase` and the account percent-encoded. Empty when the
/// settings name no store account.
std::string moreGamesLink(const hd::AppConfig& config);
/// "https://<webHost>/privacy.html"; empty when the settings name no web host.
std::string privacyLink(const hd::AppConfig& config);

}  // namespace game
