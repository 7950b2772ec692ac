// The push-messaging client: topic subscriptions, the installation's registration token and incoming
// messages, each handed to the handlers of their owner behaviour on the main thread (step 4), never
// after that behaviour is destroyed (its handlers go with it). Handlers may be added from any thread
// (the dependency check's continuation adds them on its worker). LocalPushClient makes a token of its
// own and takes messages from scripts (`push message "SENDER"`) and from the spool folder push/ in
// the data folder; NullPushClient never delivers anything. Game code finds it with
// engine.findSystem<PushClient>().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace hd {

class Component;
class Engine;

struct PushMessage {
  std::string from;  // the sender: "/topics/<topic>" for a topic message
};

class PushClient : public EngineSystem {
 public:
  explicit PushClient(Engine& engine) : engine_(engine) {}

  /// Returns at once; the outcome is not reported.
  virtual void subscribe(const std::string& topic) = 0;
  /// `handler` gets the registration token (once it is known, and at once when it already is).
  void addTokenHandler(const Component& owner, std::function<void(const std::string& token)> handler);
  void addMessageHandler(const Component& owner, std::function<void(const PushMessage&)> handler);
  /// Topics subscribed to so far, in order.
  std::vector<std::string> topics() const;

  // EngineSystem
  void componentDestroyed(Component& component) override;

 protected:
  Engine& engine() const { return engine_; }
  /// Posts `message` to every message handler.
  void deliver(const PushMessage& message);
  /// Sets the token and posts it to every token handler.
  void deliverToken(const std::string& token);
  void addTopic(const std::string& topic);

 private:
  struct Handler {
    uint64_t id;
    Ref<Component> owner;
    std::function<void(const std::string&)> token;
    std::function<void(const PushMessage&)> message;
  };
  /// Posts `call` to the handler `id`, checked again when it is delivered.
  void postTo(const Handler& h, std::function<void(const Handler&)> call);

  Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
  std::vector<std::string> topics_;
  std::string token_;
  uint64_t nextId_ = 1;
};

class NullPushClient : public PushClient {
 public:
  using PushClient::PushClient;
  void subscribe(const std::string&) override {}
};

class LocalPushClient : public PushClient {
 public:
  static constexpr const char* kSpoolFolder = "push";
  /// Reads message files from `spool` (none when empty), looking once a second of unscaled time.
  LocalPushClient(Engine& engine, std::filesystem::path spool);

  void subscribe(const std::string& topic) override;
  /// A message from `from`, delivered at the next step 4.
  void receive(const std::string& from) { deliver(PushMessage{from}); }

  // EngineSystem: the spool is read at step 4, before the queue is drained.
  void sampleInput() override;

 private:
  void readSpool();

  std::filesystem::path spool_;
  int64_t nextSpoolReadNs_ = 0;
};

}  // namespace hd
