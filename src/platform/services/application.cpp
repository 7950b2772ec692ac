#include "platform/services/application.h"

#include "platform/text/log.h"
#include "platform/text/log_escape.h"
#include "platform/services/url_policy.h"

namespace hd {

bool Application::openUrl(std::string_view url) {
  // The URL may come from data and carry anything; keep the log line one line, and short when the
  // link is too long to be decided on.
  const std::string shown =
      url.size() > kMaxUrlBytes ? escapeForLog(url.substr(0, 64)) + "..." : escapeForLog(url);
  UrlDecision decision = checkUrl(url, config_);
  if (!decision.allowed) {
    log_.warning("Application.openUrl: refused {}: {}", shown, decision.reason);
    return false;
  }
  std::string error;
  if (!opener_->open(decision.desktopUrl, error)) {
    log_.warning("Application.openUrl: could not open {}: {}", decision.desktopUrl, error);
    return false;
  }
  if (decision.desktopUrl == url)
    log_.info("Application.openUrl: opened {}", decision.desktopUrl);
  else
    log_.info("Application.openUrl: opened {} as {}", shown, decision.desktopUrl);
  return true;
}

}  // namespace hd
