/*
 * Passes push tokens and messages to handlers owned by components. Handlers, topics and the token
 * share one mutex; a delivery is posted to the owner while the lock is held, and the handler
 * itself runs later without it. The local client makes up a token when constructed and takes its
 * messages from files in a spool directory, which it reads at most once per period from
 * sampleInput.
 */
#include "platform/packages/push_client.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/scene/settings_json.h"
#include "platform/text/log_escape.h"

namespace hd {
namespace {
constexpr int64_t kSpoolPeriodNs = kNsPerSecond;
constexpr size_t kMaxSenderBytes = 1024;
}  // namespace

// Captures the handler's id rather than a pointer, since handlers_ may grow or shrink before the
// posted call runs. Callers hold mutex_, and the posted call takes it again itself, so it must not
// run inside post.
void PushClient::postTo(const Handler& h, std::function<void(const Handler&)> call) {
  Component* owner = h.owner.get();
  if (!owner) return;
  engine_.post(owner, [this, id = h.id, call = std::move(call)] {
    Handler copy;
    {
      std::lock_guard lock(mutex_);
      auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const Handler& x) { return x.id == id; });
      if (it == handlers_.end()) return;
      // The handler is copied out so that the lock is released before it is called; it may then
      // add handlers or topics itself.
      copy = *it;
    }
    call(copy);
  });
}

void PushClient::addTokenHandler(const Component& owner, std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  handlers_.push_back({nextId_++, owner.ref(), std::move(handler), nullptr});
  // A token that came before this handler is posted to it now; otherwise it would hear only of the
  // next one.
  if (!token_.empty())
    postTo(handlers_.back(), [token = token_](const Handler& h) { h.token(token); });
}

void PushClient::addMessageHandler(const Component& owner, std::function<void(const PushMessage&)> handler) {
  std::lock_guard lock(mutex_);
  handlers_.push_back({nextId_++, owner.ref(), nullptr, std::move(handler)});
}

std::vector<std::string> PushClient::topics() const {
  std::lock_guard lock(mutex_);
  return topics_;
}

void PushClient::addTopic(const std::string& topic) {
  std::lock_guard lock(mutex_);
  if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(topic);
}

void PushClient::componentDestroyed(Component& component) {
  const Ref<Component> gone = component.ref();
  std::lock_guard lock(mutex_);
  // Calls already queued for these handlers find no matching id and do nothing.
  std::erase_if(handlers_, [&](const Handler& h) { return h.owner == gone; });
}

void PushClient::deliver(const PushMessage& message) {
  std::lock_guard lock(mutex_);
  for (const Handler& h : handlers_)
    if (h.message) postTo(h, [message](const Handler& x) { x.message(message); });
}

void PushClient::deliverToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  token_ = token;
  // Message handlers have an empty token function and are skipped, as deliver skips token
  // handlers.
  for (const Handler& h : handlers_)
    if (h.token) postTo(h, [token](const Handler& x) { x.token(token); });
}

LocalPushClient::LocalPushClient(Engine& engine, std::filesystem::path spool) : PushClient(engine), spool_(std::move(spool)) {
  std::random_device device;
  std::string token;
  // Four draws of eight hex digits each make a token of 32 characters.
  for (int i = 0; i < 4; ++i) token += fmt::format("{:08x}", device());
  // No handler can be registered yet, so this only stores the token; addTokenHandler passes it on
  // later.
  deliverToken(token);
}

void LocalPushClient::subscribe(const std::string& topic) { addTopic(topic); }

void LocalPushClient::sampleInput() {
  if (spool_.empty()) return;
  const int64_t now = engine().time().unscaledTimeNs;
  if (now < nextSpoolReadNs_) return;
  // Counted from this read, not from the time it was due, so a long frame is not followed by a
  // burst of catch-up reads.
  nextSpoolReadNs_ = now + kSpoolPeriodNs;
  readSpool();
}

// A message file is {"from": "SENDER"}, named *.json (write it under another name and rename it, so
// that it is never read half written). It is removed once delivered; one that cannot be read is
// renamed to *.json.bad with a warning, so nothing is lost.
void LocalPushClient::readSpool() {
  std::error_code ec;
  if (!std::filesystem::is_directory(spool_, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(spool_, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified, so sorting makes delivery follow the names. They compare as
  // text: 10.json comes before 2.json, so numbered names need leading zeros.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::string error;
    std::optional<std::string> text = readSettingsFile(file.string(), error);
    std::optional<nlohmann::json> j;
    if (text) j = parseSettingsJson<nlohmann::json>(*text, file.string(), error);
    // A size of 1 together with contains means that from is the sole key. The type is tested
    // before get, which would throw on a value that is not a string.
    if (j && !(j->is_object() && j->size() == 1 && j->contains("from") && (*j)["from"].is_string() &&
               (*j)["from"].get<std::string>().size() <= kMaxSenderBytes)) {
      error = file.string() + ": expected {\"from\": \"SENDER\"} with a sender of at most 1024 bytes";
      j.reset();
    }
    if (!j) {
      std::filesystem::path bad = file;
      // Appended to the whole name, so a.json becomes a.json.bad; its extension is then .bad and
      // later reads pass over it.
      bad += ".bad";
      std::filesystem::rename(file, bad, ec);
      engine().log().warning("push: {}; moved aside to {}", escapeForLog(error), escapeForLog(bad.string()));
      continue;
    }
    std::filesystem::remove(file, ec);
    deliver(PushMessage{(*j)["from"].get<std::string>()});
  }
}

}  // namespace hd
