// The link policy on any text: it never crashes, and whatever it allows is a safe https link to an
// allowed host (a market link by way of the store's https page) that the policy allows again as it is.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "platform/services/url_policy.h"

namespace {

const hd::AppConfig& config() {
  // Built on the first call and shared by every later input, so all runs judge links against the
  // same two hosts.
  static const hd::AppConfig c = [] {
    hd::AppConfig out;
    out.allowedHosts = {"homeday.example", "store.homeday.example"};
    out.marketWebBase = "https://store.homeday.example/apps/";
    return out;
  }();
  return c;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // Only A to Z change, whatever the locale; bytes above 0x7F stay as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url = fuzz::text(data, size);
  const hd::UrlDecision d = hd::checkUrl(url, config());
  if (!d.allowed) {
    fuzz::check(!d.reason.empty(), "a refused link says why");
    fuzz::check(d.desktopUrl.empty(), "a refused link hands nothing to the desktop");
    return 0;
  }
  fuzz::check(d.reason.empty(), "an allowed link has no reason to refuse");
  const std::string scheme = lower(url.substr(0, std::min(url.find(':'), url.size())));
  fuzz::check(scheme == "https" || scheme == "market", "only https and market links are allowed");

  const std::string& out = d.desktopUrl;
  fuzz::check(out.starts_with("https://"), "the desktop is handed an https link");
  for (char c : out) {
    // A plain char may be signed, so 0xC3 could compare as negative; as an unsigned byte it is 195
    // and fails the upper bound.
    const auto byte = static_cast<unsigned char>(c);
    fuzz::check(byte > 0x20 && byte < 0x7F, "no blank, control or non-ASCII byte reaches the desktop");
    fuzz::check(c != '\\' && c != '"' && c != '<' && c != '>' && c != '`' && c != '{' && c != '}' && c != '|' && c != '^',
                "no character outside RFC 3986 reaches the desktop");
  }
  const std::string_view rest = std::string_view(out).substr(8);
  const std::string host(rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size())));
  const auto& hosts = config().allowedHosts;
  fuzz::check(std::find(hosts.begin(), hosts.end(), host) != hosts.end(), "the link goes to an allowed host");
  if (scheme == "market") fuzz::check(out.starts_with(config().marketWebBase), "a market link opens the store's page");

  // The second pass takes the output, not the input, so a market link is judged here as the https
  // page it became.
  const hd::UrlDecision again = hd::checkUrl(out, config());
  fuzz::check(again.allowed && again.desktopUrl == out, "what the desktop is handed passes the policy unchanged");
  return 0;
}
