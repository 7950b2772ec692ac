/*
 * Decides whether a link may be opened and builds the exact string to hand over. checkUrl screens
 * the length and bytes, splits off the scheme and passes the remainder to checkHttps or
 * checkMarket. A market link is rewritten onto the configured web base and sent through checkHttps
 * too, so every allowed result has passed the host list. Refusals carry a reason and leave
 * desktopUrl empty.
 */
#include "platform/services/url_policy.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace hd {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative values, which a signed char can
  // hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// RFC 3986 path, query and fragment characters (pchar, "/" and "?"), with "%" only as a complete
// escape. Anything else (backslash, quotes, braces, "|", "^", "`") has no business in a link and
// some desktops read it differently from us.
bool isLinkTail(std::string_view s, bool allowFragment, std::string& reason) {
  static constexpr std::string_view kPunct = "-._~!$&'()*+,;=:@/?";
  bool fragment = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (isAlpha(c) || isDigit(c) || kPunct.find(c) != std::string_view::npos) continue;
    // Both hex digits must lie inside s, so a trailing "%4" is refused. In "a%2Fb" the escape
    // starts at 1, i moves to 3, and the loop goes on at 4.
    if (c == '%' && i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2])) {
      i += 2;
      continue;
    }
    // Only the first '#' starts a fragment; a second one falls through to the refusal.
    if (c == '#' && allowFragment && !fragment) {
      fragment = true;
      continue;
    }
    reason = fmt::format("character '{}' is not allowed there", c);
    return false;
  }
  return true;
}

UrlDecision refuse(std::string reason) { return {false, {}, std::move(reason)}; }

// `rest` is what follows "https:".
UrlDecision checkHttps(std::string_view rest, const AppConfig& config) {
  if (!rest.starts_with("//")) return refuse("https: must be followed by //");
  rest.remove_prefix(2);
  // The host ends at the first '/', '?' or '#', or at the end of the text: "Shop.Example/a?b"
  // splits into host "Shop.Example" and tail "/a?b".
  const size_t hostEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, hostEnd);
  if (authority.empty()) return refuse("no host");
  if (authority.find('@') != std::string_view::npos) return refuse("user info before the host is not allowed");
  for (char c : authority)
    if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '.' && c != ':')
      return refuse(fmt::format("character '{}' is not allowed in a host", c));
  // The loop above lets ':' through only so that a port gets this clearer reason.
  if (authority.find(':') != std::string_view::npos) return refuse("a port is not allowed");
  const std::string host = lower(authority);
  // Only the link's host is lowered, so an entry in allowedHosts must be lower case to match.
  if (std::find(config.allowedHosts.begin(), config.allowedHosts.end(), host) == config.allowedHosts.end())
    return refuse(fmt::format("host {} is not in the allowed hosts", host));
  const std::string_view tail = rest.substr(hostEnd);
  std::string reason;
  if (!isLinkTail(tail, true, reason)) return refuse(reason);
  // Rebuilt from the checked parts: scheme and host come out in lower case, the tail keeps its
  // case.
  return {true, fmt::format("https://{}{}", host, tail), {}};
}

// `rest` is what follows "market:".
UrlDecision checkMarket(std::string_view rest, const AppConfig& config) {
  if (!rest.starts_with("//")) return refuse("market: must be followed by //");
  rest.remove_prefix(2);
  size_t actionEnd = 0;
  while (actionEnd < rest.size() && rest[actionEnd] >= 'a' && rest[actionEnd] <= 'z') ++actionEnd;
  if (actionEnd == 0) return refuse("a market link needs an action such as details");
  const std::string_view tail = rest.substr(actionEnd);
  // So "details" and "details?id=x" pass, while "details/x" and "Details" do not.
  if (!tail.empty() && tail[0] != '?') return refuse("a market action is followed by nothing or by a ?query");
  std::string reason;
  // A fragment is refused here, although checkHttps would accept one.
  if (!isLinkTail(tail, false, reason)) return refuse(reason);
  // The store page must itself pass, so a base set up in code cannot smuggle in another host.
  const std::string& base = config.marketWebBase;
  const std::string page = base + std::string(rest);
  UrlDecision decision;
  // The prefix test must come before substr(6), which drops "https:" and would throw on a shorter
  // page. The final '/' keeps the action from running into the host name. If the test fails,
  // decision keeps its default of not allowed and is refused below.
  if (lower(base.substr(0, 6)) == "https:" && base.ends_with('/')) decision = checkHttps(std::string_view(page).substr(6), config);
  if (!decision.allowed) return refuse(fmt::format("the market web base \"{}\" is not a usable https prefix", base));
  return decision;
}

}  // namespace

UrlDecision checkUrl(std::string_view url, const AppConfig& config) {
  if (url.empty()) return refuse("empty URL");
  if (url.size() > kMaxUrlBytes) return refuse(fmt::format("the URL is {} bytes, over the limit of {} bytes", url.size(), kMaxUrlBytes));
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    // From here on url is printable ASCII, so a character quoted in a reason can be displayed.
    if (byte <= 0x20 || byte >= 0x7F) return refuse("spaces, control and non-ASCII characters are not allowed");
  }
  // The first colon ends the scheme. "example.com/a:b" has a '/' before it and counts as having no
  // scheme, while "example.com:80" is refused for the scheme "example.com".
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return refuse("no scheme");
  for (char c : url.substr(0, colon))
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return refuse("no scheme");
  const std::string scheme = lower(url.substr(0, colon));
  if (scheme == "https") return checkHttps(url.substr(colon + 1), config);
  if (scheme == "market") return checkMarket(url.substr(colon + 1), config);
  return refuse(fmt::format("scheme {}: is not allowed", scheme));
}

}  // namespace hd
